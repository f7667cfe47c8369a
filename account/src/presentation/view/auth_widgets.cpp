/*
 * Builds the labels, buttons, fields and pictures that the package's pages are made of, styled
 * from the palette. The functions that make texts and buttons return widgets without a parent, so
 * the caller has to place them in a layout; addField and errorText put theirs in the column they
 * are given. A field comes from addField and is then tied to its presenter's text by bindField,
 * while showError fills and shows, or hides, a label that errorText made. No state is kept here
 * between calls.
 */
#include "account/src/presentation/view/auth_widgets.h"

#include "account/src/presentation/presenter/text_field_controller.h"
#include "account/src/presentation/view/auth_palette.h"
#include "toolkit/bounded_line_edit.h"

#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QSvgRenderer>
#include <QVBoxLayout>

#include <algorithm>

namespace vav_auth::auth_widgets {

namespace {

// A line field's own limit in Qt.
constexpr int kQtMaxLength = 32767;

QString imagePath(const QString &name)
{
    return QStringLiteral(":/packages/vav_auth/lib/src/images/") + name + QStringLiteral(".svg");
}

} // namespace

QLabel *text(const QString &content, AuthText size, bool bold, Qt::Alignment alignment)
{
    auto *label = new QLabel(content);
    // Plain text shows markup characters in content as they are; richText is the variant that
    // interprets tags.
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    label->setAlignment(alignment);
    QFont font = label->font();
    font.setPixelSize(auth_palette::pixelSize(size));
    font.setBold(bold);
    label->setFont(font);
    return label;
}

QLabel *richText(const QString &html, AuthText size)
{
    auto *label = new QLabel(html);
    label->setTextFormat(Qt::RichText);
    label->setWordWrap(true);
    label->setAlignment(Qt::AlignCenter);
    QFont font = label->font();
    font.setPixelSize(auth_palette::pixelSize(size));
    label->setFont(font);
    return label;
}

QPushButton *blackButton(const QString &label, const QString &objectName)
{
    auto *button = new QPushButton(label);
    button->setObjectName(objectName);
    button->setFixedHeight(50);
    button->setCursor(Qt::PointingHandCursor);
    button->setStyleSheet(QStringLiteral("QPushButton { background: black; color: white; font-weight: bold; %1;"
                                         " border: none; border-radius: 8px; }"
                                         "QPushButton:pressed { background: %2; }")
                              .arg(auth_palette::fontSizeCss(AuthText::button), auth_palette::css(AuthColor::buttonPressed)));
    return button;
}

QPushButton *linkButton(const QString &label, const QString &objectName)
{
    auto *button = new QPushButton(label);
    button->setObjectName(objectName);
    button->setFlat(true);
    button->setCursor(Qt::PointingHandCursor);
    button->setStyleSheet(QStringLiteral("QPushButton { border: none; color: %1; %2; padding: 8px; }")
                              .arg(auth_palette::css(AuthColor::textLink), auth_palette::fontSizeCss(AuthText::body)));
    return button;
}

QLineEdit *addField(QVBoxLayout *column, const FieldDef &def)
{
    auto *label = text(def.label, AuthText::label, true);
    // The label's name derives from the field's, so idField gets a label named idFieldLabel.
    label->setObjectName(def.objectName + QStringLiteral("Label"));
    column->addWidget(label);
    // Without a limit of its own a field (a read-only one) keeps Qt's.
    auto *field = new BoundedLineEdit(def.maxLength > 0 ? def.maxLength : kQtMaxLength);
    field->setObjectName(def.objectName);
    field->setPlaceholderText(def.hint);
    field->setMinimumHeight(44);
    // The password character belongs in the first rule: a later rule's would be lost.
    field->setStyleSheet(QStringLiteral("QLineEdit { border: 1px solid %1; border-radius: 6px; padding: 0 10px;"
                                        " %2; background: %3; lineedit-password-character: 8226; }"
                                        "QLineEdit:focus { border: 1px solid %4; }")
                             .arg(auth_palette::css(AuthColor::line), auth_palette::fontSizeCss(AuthText::field),
                                  def.filled ? auth_palette::css(AuthColor::surface) : QStringLiteral("white"),
                                  auth_palette::css(AuthColor::lineFocus)));
    if (def.secret)
        field->setEchoMode(QLineEdit::Password);
    // The buddy matters for plain text labels such as this one: an ampersand in def.label marks
    // the next letter as a shortcut that moves the focus to the field.
    label->setBuddy(field);
    column->addWidget(field);
    return field;
}

QString choiceControlsSheet()
{
    const QString sheet = QStringLiteral(
        "QCheckBox, QRadioButton { %1; color: %2; spacing: 8px; }"
        "QCheckBox::indicator { width: 20px; height: 20px; }"
        "QCheckBox::indicator:unchecked { image: url(:/packages/vav_auth/lib/src/assets/images/ic_dialog/ic_check_box_off.png); }"
        "QCheckBox::indicator:checked { image: url(:/packages/vav_auth/lib/src/assets/images/ic_dialog/ic_check_box_on.png); }"
        "QRadioButton::indicator { width: 18px; height: 18px; }"
        "QRadioButton::indicator:unchecked { image: url(:/packages/vav_auth/lib/src/assets/images/ic_dialog/ic_radio_none.png); }"
        "QRadioButton::indicator:checked { image: url(:/packages/vav_auth/lib/src/assets/images/ic_dialog/ic_radio_selected.png); }"
        "QComboBox { border: 1px solid %3; border-radius: 6px; padding: 0 10px; %1; color: %2;"
        " background: white; }"
        "QComboBox:focus { border: 1px solid %4; }"
        "QComboBox::drop-down { subcontrol-origin: padding; subcontrol-position: center right; width: 36px; border: none; }"
        "QComboBox::down-arrow { image: url(:/packages/vav_auth/lib/src/assets/images/ic_dialog/ic_expand_more.png); width: 20px; height: 20px; }"
        "QComboBox QAbstractItemView { border: 1px solid %3; background: white; selection-background-color: %5;"
        " selection-color: %2; outline: none; }");
    // The five values fill the numbered places in one pass, and a number used more than once, such
    // as %3 for the outlines of the combo box and of its list, gets the same value in each place.
    return sheet.arg(auth_palette::fontSizeCss(AuthText::field), auth_palette::css(AuthColor::text), auth_palette::css(AuthColor::line),
                     auth_palette::css(AuthColor::lineFocus), auth_palette::css(AuthColor::surface));
}

// Joins the two by a pair of connections, each with the receiving object as its context, so
// destroying either object ends both. On typing, the controller has the new text before onEdited
// runs; if onEdited changes the controller's text again, the second connection brings the result
// back into the field.
void bindField(QLineEdit *field, TextFieldController *controller, std::function<void(const QString &)> onEdited)
{
    field->setText(controller->text());
    // textEdited is emitted for the user's edits but not for setText(), so the setText() calls in
    // this function do not come back here and no loop arises.
    QObject::connect(field, &QLineEdit::textEdited, controller, [controller, onEdited](const QString &typed) {
        controller->setText(typed);
        if (onEdited)
            onEdited(typed);
    });
    QObject::connect(controller, &TextFieldController::textChanged, field, [field](const QString &now) {
        // After plain typing the field already holds the controller's text; setting it again would
        // needlessly move the cursor to the end.
        if (field->text() == now)
            return;
        // Characters taken out before the cursor move it back by as many.
        const int removed = static_cast<int>(field->text().size() - now.size());
        // The position is read before setText(), which moves the cursor to the end. With "a b c",
        // the cursor at 4 and the new text "abc", removed is 2 and the cursor lands at 2, still
        // after the b. A longer new text makes removed negative, which counts as 0, and the clamp
        // keeps the position within the new text.
        const int cursor = std::clamp(field->cursorPosition() - std::max(removed, 0), 0, static_cast<int>(now.size()));
        field->setText(now);
        field->setCursorPosition(cursor);
    });
}

QLabel *errorText(QVBoxLayout *column, const QString &objectName)
{
    auto *label = text(QString(), AuthText::caption);
    label->setObjectName(objectName);
    label->setStyleSheet(QStringLiteral("QLabel { color: %1; }").arg(auth_palette::css(AuthColor::failed)));
    // While hidden, the label takes no room in the column, so the widgets below move down when a
    // message appears.
    label->hide();
    column->addWidget(label);
    return label;
}

void showError(QLabel *label, const std::optional<QString> &message)
{
    // What decides is whether there is a message, not whether it has characters: an empty string
    // still shows the label, while no value clears and hides it.
    label->setText(message.value_or(QString()));
    label->setVisible(message.has_value());
}

QPixmap image(const QString &name, const QSize &size, const QWidget *widget)
{
    const qreal ratio = widget ? widget->devicePixelRatioF() : 1.0;
    // The pixmap is allocated in device pixels but drawn on in logical ones: a size of 100 by 40
    // at a ratio of 1.5 gives 150 by 60 pixels, and the painter below still works in a 100 by 40
    // area. Without a widget the ratio is 1.
    QPixmap pixmap(size * ratio);
    pixmap.setDevicePixelRatio(ratio);
    // A new pixmap's content is undefined, so it has to be cleared before the picture is drawn
    // over it.
    pixmap.fill(Qt::transparent);
    QSvgRenderer renderer(imagePath(name));
    QPainter painter(&pixmap);
    renderer.render(&painter, QRectF(QPointF(0, 0), QSizeF(size)));
    return pixmap;
}

double imageAspect(const QString &name)
{
    const QSize size = QSvgRenderer(imagePath(name)).defaultSize();
    // The cast keeps the fraction: 120 by 48 gives 2.5, not 2. A picture that failed to load has
    // no positive height and counts as square, which also avoids dividing by zero.
    return size.height() > 0 ? double(size.width()) / size.height() : 1.0;
}

} // namespace vav_auth::auth_widgets
