/*
 * Turns a picture kind or a theme name into an icon, renders it as a square image fitted to a
 * button, and gives the button that image with its tooltip. One switch feeds both the name lookup
 * and the icon lookup, so the two agree. The side is read from the button at the moment of the
 * call and nothing here follows a later resize, so a button needs its final size first.
 */
#include "controls/OwnerButtonPicture.h"

#include <algorithm>

#include "controls/FormParts.h"
#include "controls/OwnerButton.h"
#include "core/Pictures.h"

namespace tirvex {

namespace {

struct PictureSource {
    const char* themeName;
    QStyle::StandardPixmap fallback;
    bool directional;  // drawn for left-to-right reading
};

PictureSource sourceOf(ButtonPicture picture) {
    switch (picture) {
    case ButtonPicture::Search: return {"edit-find", QStyle::SP_FileDialogContentsView, false};
    case ButtonPicture::Print: return {"document-print", QStyle::SP_FileIcon, false};
    case ButtonPicture::Previous: return {"go-previous", QStyle::SP_ArrowLeft, true};
    case ButtonPicture::Next: return {"go-next", QStyle::SP_ArrowRight, true};
    case ButtonPicture::Label: return {"view-barcode", QStyle::SP_FileDialogDetailedView, false};
    case ButtonPicture::Exit: return {"application-exit", QStyle::SP_DialogCloseButton, false};
    case ButtonPicture::ExportPanel: return {"document-export", QStyle::SP_DialogSaveButton, false};
    case ButtonPicture::List: return {"view-list-details", QStyle::SP_FileDialogListView, false};
    }
    // Reached only by a value outside the enumerators. With no default label above, a compiler can
    // warn when a new picture has no case.
    return {"image-missing", QStyle::SP_FileIcon, false};
}

// Room for the face's frame around the picture; small buttons still get a readable picture.
int pictureSide(const OwnerButton* button) {
    const int room = std::min(button->width(), button->height()) - 6;
    // A 40 by 26 button leaves 26 - 6 = 20. A 15 pixel button leaves 9, raised to 12, and a 100
    // pixel one leaves 94, cut to 32.
    return std::clamp(room, 12, 32);
}

}  // namespace

QString ButtonPictureName(ButtonPicture picture) { return QLatin1String(sourceOf(picture).themeName); }

QIcon ButtonPictureIcon(ButtonPicture picture) {
    const PictureSource source = sourceOf(picture);
    return ThemePicture(QLatin1String(source.themeName), source.fallback);
}

void ShowButtonPicture(OwnerButton* button, ButtonPicture picture, const QString& toolTip) {
    const int side = pictureSide(button);
    QImage image = ButtonPictureIcon(picture).pixmap(QSize(side, side), 1.0).toImage();
    // The flip is made on the rendered pixels, so ButtonPictureIcon() still returns the icon
    // unmirrored.
    if (sourceOf(picture).directional && button->layoutDirection() == Qt::RightToLeft)
        image = image.mirrored(true, false);
    button->setToolTip(toolTip);
    button->setPictureNormal(image);
}

OwnerButton* PlacedPictureButton(QWidget* parent, const char* name, const QString& caption, ButtonPicture picture,
                                 const QString& toolTip, int parentWidth, int right, int top, int width, int height) {
    OwnerButton* b = captionButton(parent, name, caption);
    // Placed first: the picture is sized to the button as it stands.
    place(b, parentWidth, right, top, width, height);
    ShowButtonPicture(b, picture, toolTip);
    return b;
}

void showThemeButtonPicture(OwnerButton* button, const QString& themeName, QStyle::StandardPixmap fallback,
                            const QString& toolTip, int side) {
    // Zero or less means fit: a 40 by 30 button gives 22, one 20 high gives 12, raised to 16.
    // Unlike pictureSide() there is no upper limit.
    if (side <= 0) side = std::max(16, std::min(button->width(), button->height()) - 8);
    button->setToolTip(toolTip);
    button->setPictureNormal(ThemePicture(themeName, fallback).pixmap(QSize(side, side), 1.0).toImage());
}

OwnerButton* ThemePictureButton(QWidget* parent, const char* name, const QString& themeName,
                                QStyle::StandardPixmap fallback, const QString& toolTip, QSize size) {
    auto* b = makeNamed<OwnerButton>(parent, name);
    // Sized before the picture, because no side is passed on and the button is measured instead.
    b->setFixedSize(size);
    showThemeButtonPicture(b, themeName, fallback, toolTip);
    return b;
}

}  // namespace tirvex
