#pragma once

#include "account/src/presentation/view/auth_palette.h"

#include <QString>

#include <functional>
#include <optional>

class QLabel;
class QLineEdit;
class QPixmap;
class QPushButton;
class QSize;
class QVBoxLayout;
class QWidget;

namespace vav_auth {

class TextFieldController;

// The pieces the account package's pages are built from.
namespace auth_widgets {

// A text in the page's column: plain text, wrapped, at the palette's size named.
QLabel *text(const QString &content, AuthText size = AuthText::body, bool bold = false, Qt::Alignment alignment = Qt::AlignLeft);
// A text of spans of our own (never text from a server): rich text, centred.
QLabel *richText(const QString &html, AuthText size);
// The black rounded bar with a white bold label, 50 high, that runs a page's action.
QPushButton *blackButton(const QString &label, const QString &objectName);
// A borderless, link-like text button.
QPushButton *linkButton(const QString &label, const QString &objectName);

// A field with its label above it. The field's hint is shown while it is empty; at most
// maxLength characters (0: no limit).
struct FieldDef
{
    QString objectName;
    QString label;
    QString hint;
    int maxLength = 0;
    bool filled = false; // a light grey filling
    bool secret = false; // characters shown as "•"
};
QLineEdit *addField(QVBoxLayout *column, const FieldDef &def);

// Keeps field and controller in step: what the listener types goes to the controller (then
// to onEdited), and what the controller's text becomes shows in the field, the cursor kept
// where it was as far as the text allows.
void bindField(QLineEdit *field, TextFieldController *controller, std::function<void(const QString &)> onEdited = {});

// The red line under a field that shows its rule's message; hidden until showError gives
// it one.
QLabel *errorText(QVBoxLayout *column, const QString &objectName);
void showError(QLabel *label, const std::optional<QString> &message);

// The style sheet that gives the pages' check boxes, radio buttons and drop-down lists the
// application's look: its own check and radio icons, its field's outline and its arrow.
QString choiceControlsSheet();

// A picture of the package ("vav_logo", "img_leave") drawn from its source at size, sharp
// on the screen of widget.
QPixmap image(const QString &name, const QSize &size, const QWidget *widget);
// The picture's width-to-height ratio.
double imageAspect(const QString &name);

} // namespace auth_widgets

} // namespace vav_auth
