/*
 * Turns a picked picture file into the stored logo. ReplaceLogo takes the decoded picture from
 * ReadLogoPicture, flattens it onto white and encodes that through a QSaveFile. The first step
 * that fails sets the LogoOutcome, and LogoRefusalText gives the user's message for it.
 */
#include "settings/CompanyLogo.h"

#include <QFileInfo>
#include <QImageReader>
#include <QImageWriter>
#include <QPainter>
#include <QSaveFile>

namespace tirvex {

namespace {

// The limit itself still passes: 4096 x 4096 is accepted, 4097 x 10 is not.
bool tooLarge(const QSize& size) { return size.width() > kMaxLogoSide || size.height() > kMaxLogoSide; }

}  // namespace

QImage ReadLogoPicture(const QString& path, LogoOutcome* why) {
    const auto refuse = [why](LogoOutcome outcome) {
        if (why) *why = outcome;
        return QImage();
    };
    const QFileInfo info(path);
    if (!info.isFile()) return refuse(LogoOutcome::Unreadable);
    if (info.size() > kMaxLogoBytes) return refuse(LogoOutcome::TooLarge);
    QImageReader reader(path);
    // The content decides: a text or a metafile named .jpg is no picture.
    reader.setDecideFormatFromContent(true);
    if (!reader.canRead()) return refuse(LogoOutcome::Unreadable);
    // The header's size, before a huge picture is decoded.
    if (const QSize announced = reader.size(); announced.isValid() && tooLarge(announced))
        return refuse(LogoOutcome::TooLarge);
    QImage picture = reader.read();
    if (picture.isNull()) return refuse(LogoOutcome::Unreadable);
    // Some formats announce no size in the header, so the decoded picture is measured as well.
    if (tooLarge(picture.size())) return refuse(LogoOutcome::TooLarge);
    // Saved here means only that reading succeeded; ReplaceLogo overwrites it when the writing
    // fails.
    if (why) *why = LogoOutcome::Saved;
    return picture;
}

LogoResult ReplaceLogo(const QString& source, const QString& target) {
    LogoResult result;
    const QImage read = ReadLogoPicture(source, &result.outcome);
    if (read.isNull()) return result;

    // JPEG has no transparency, so the picture is flattened onto an opaque image first.
    QImage onWhite(read.size(), QImage::Format_RGB32);
    onWhite.fill(Qt::white);
    {
        // The inner scope ends the painter before the writer reads the image.
        QPainter painter(&onWhite);
        painter.drawImage(0, 0, read);
    }

    QSaveFile file(target);
    if (!file.open(QIODevice::WriteOnly)) {
        result.outcome = LogoOutcome::NotWritten;
        return result;
    }
    QImageWriter writer(&file, "jpeg");
    writer.setQuality(95);
    // A failed encoding skips the commit, so a half-written picture never replaces the target.
    if (!writer.write(onWhite) || !file.commit()) {
        file.cancelWriting();
        result.outcome = LogoOutcome::NotWritten;
        return result;
    }
    result.outcome = LogoOutcome::Saved;
    result.picture = onWhite;
    return result;
}

QString LogoRefusalText(LogoOutcome outcome) {
    switch (outcome) {
    case LogoOutcome::Saved: return QString();
    case LogoOutcome::Unreadable: return QStringLiteral("تعذرت قراءة الصورة، اختر ملف صورة آخر");
    case LogoOutcome::TooLarge:
        return QStringLiteral("الصورة كبيرة جداً، اختر صورة لا يزيد طولها ولا عرضها عن %1 نقطة").arg(kMaxLogoSide);
    case LogoOutcome::NotWritten: return QStringLiteral("تعذر حفظ الشعار في مجلد البرنامج، تأكد من صلاحية الكتابة فيه");
    }
    return QString();
}

}  // namespace tirvex
