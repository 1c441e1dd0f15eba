/*
 * Turns an invoice's XML into the canonical bytes that are hashed, and computes the digests used
 * for stamping. CanonicalInvoice parses the bytes, removes the parts a stamp fills and serialises
 * the rest; InvoiceHash runs SHA-256 over that result. SignDocument relies on this twice: the hash
 * taken with an empty stamp must equal the one taken once the stamp is filled in. Failure at any
 * step comes back as an empty value, which callers have to test.
 */
#include "einvoice/InvoiceHash.h"

#include <libxml/c14n.h>
#include <libxml/parser.h>
#include <libxml/tree.h>
#include <openssl/evp.h>

#include <memory>
#include <vector>

namespace tirvex::einvoice {

namespace {

constexpr char kExt[] = "urn:oasis:names:specification:ubl:schema:xsd:CommonExtensionComponents-2";
constexpr char kCac[] = "urn:oasis:names:specification:ubl:schema:xsd:CommonAggregateComponents-2";
constexpr char kCbc[] = "urn:oasis:names:specification:ubl:schema:xsd:CommonBasicComponents-2";

// Matches on the namespace URI, not the prefix, so a document that binds other prefixes to the
// same URIs gives the same answer.
bool is(const xmlNode* node, const char* ns, const char* name) {
    return node->type == XML_ELEMENT_NODE && node->ns && xmlStrEqual(node->ns->href, BAD_CAST ns)
           && xmlStrEqual(node->name, BAD_CAST name);
}

// Only the reference whose cbc:ID is exactly "QR" counts; a reference with any other ID stays in
// the hashed bytes.
bool isQrReference(const xmlNode* node) {
    if (!is(node, kCac, "AdditionalDocumentReference")) return false;
    for (const xmlNode* child = node->children; child; child = child->next) {
        if (!is(child, kCbc, "ID")) continue;
        xmlChar* text = xmlNodeGetContent(child);
        const bool qr = text && xmlStrEqual(text, BAD_CAST "QR");
        // xmlNodeGetContent hands over an allocated copy, so it is released before either way out
        // of the loop.
        xmlFree(text);
        if (qr) return true;
    }
    return false;
}

// Nodes are only gathered here, because unlinking one during the walk would lose its next pointer.
// A match is not descended into, so no gathered node lies inside another and none is freed twice.
void collectDropped(xmlNode* node, std::vector<xmlNode*>& dropped) {
    for (xmlNode* child = node->children; child; child = child->next) {
        if (is(child, kExt, "UBLExtensions") || is(child, kCac, "Signature") || isQrReference(child))
            dropped.push_back(child);
        else if (child->type == XML_ELEMENT_NODE)
            collectDropped(child, dropped);
    }
}

}  // namespace

std::optional<QByteArray> CanonicalInvoice(const QByteArray& xml) {
    // No network, no entities expanded from outside, whitespace kept as it stands: the bytes decide.
    std::unique_ptr<xmlDoc, decltype(&xmlFreeDoc)> doc(
        xmlReadMemory(xml.constData(), int(xml.size()), nullptr, nullptr, XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING),
        &xmlFreeDoc);
    if (!doc) return std::nullopt;
    // The authority's documents declare no DTD: one that does brings entities the canonical form
    // cannot hold, so it is no document of ours.
    xmlNode* root = xmlDocGetRootElement(doc.get());
    if (!root || doc->intSubset || doc->extSubset) return std::nullopt;
    std::vector<xmlNode*> dropped;
    collectDropped(root, dropped);
    // Only the elements go: whitespace text around them stays and counts in the hash.
    for (xmlNode* node : dropped) {
        xmlUnlinkNode(node);
        xmlFreeNode(node);
    }
    xmlChar* out = nullptr;
    const int size = xmlC14NDocDumpMemory(doc.get(), nullptr, XML_C14N_1_1, nullptr, 0, &out);
    if (size < 0 || !out) return std::nullopt;
    QByteArray canonical(reinterpret_cast<const char*>(out), size);
    xmlFree(out);
    return canonical;
}

QByteArray Sha256(const QByteArray& bytes) {
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    if (!EVP_Digest(bytes.constData(), size_t(bytes.size()), digest, &length, EVP_sha256(), nullptr)) return {};
    return QByteArray(reinterpret_cast<const char*>(digest), int(length));
}

// The 32 digest bytes become 64 hex characters, then 88 of base64, whereas InvoiceHash encodes the
// raw 32 bytes into 44.
QByteArray Sha256HexBase64(const QByteArray& bytes) { return Sha256(bytes).toHex().toBase64(); }

QByteArray InvoiceHash(const QByteArray& xml) {
    const std::optional<QByteArray> canonical = CanonicalInvoice(xml);
    return canonical ? Sha256(*canonical).toBase64() : QByteArray();
}

}  // namespace tirvex::einvoice
