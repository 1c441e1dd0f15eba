#pragma once

#include <QIcon>
#include <QString>

namespace tirvex {

class OwnerButton;

// What a picture-only button of the forms does, and so which picture it shows.
enum class ButtonPicture { Search, Print, Previous, Next, Label, Exit, ExportPanel, List };

// The theme's icon for the picture (a style picture when no theme has it).
QIcon ButtonPictureIcon(ButtonPicture picture);
// The theme name of the icon the picture uses.
QString ButtonPictureName(ButtonPicture picture);

// Gives a button without caption its picture, sized to fit the button as it is placed now, and
// the tooltip that says what it does. Previous and next point the way the form reads: on a
// right-to-left form "next" points left.
void ShowButtonPicture(OwnerButton* button, ButtonPicture picture, const QString& toolTip);

}  // namespace tirvex
