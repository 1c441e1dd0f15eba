/*
 * Keeps one program-wide opener in a function-local static, so wiring another replaces it and each
 * request runs the latest.
 */
#include "documents/DocumentHooks.h"

#include <utility>

namespace tirvex {

namespace {
SaleReceiptOpener& saleReceiptOpener() {
    static SaleReceiptOpener opener;
    return opener;
}
}  // namespace

void SetSaleReceiptOpener(SaleReceiptOpener opener) { saleReceiptOpener() = std::move(opener); }

void OpenSaleReceiptFor(const SaleReceiptRequest& request) {
    if (saleReceiptOpener()) saleReceiptOpener()(request);
}

}  // namespace tirvex
