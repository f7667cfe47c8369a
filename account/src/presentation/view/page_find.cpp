/*
 * Lays out a search form whose title, description, fields and button label all come from the
 * presenter, so one page serves each FindMode. Every field is bound to a controller that the
 * presenter owns, and edits pass through the presenter's text hooks. Return can lead from one
 * field to the next, and the button starts the presenter's submit task.
 */
#include "account/src/presentation/view/page_find.h"

#include "account/src/presentation/presenter/state_find.h"
#include "account/src/presentation/view/auth_widgets.h"
#include "toolkit/fire_and_forget.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace vav_auth {

namespace {

QString objectNameOf(StateFindPage::Field field)
{
    switch (field) {
    case StateFindPage::Field::id: return QStringLiteral("idField");
    case StateFindPage::Field::name: return QStringLiteral("nameField");
    case StateFindPage::Field::email: return QStringLiteral("emailField");
    case StateFindPage::Field::phone: return QStringLiteral("phoneField");
    }
    return {};
}

// The hints suggest a suitable on-screen keyboard; they do not check or limit the text by
// themselves.
Qt::InputMethodHints hintsOf(StateFindPage::Field field)
{
    switch (field) {
    case StateFindPage::Field::phone: return Qt::ImhDigitsOnly;
    case StateFindPage::Field::email: return Qt::ImhEmailCharactersOnly;
    case StateFindPage::Field::id:
    case StateFindPage::Field::name: break;
    }
    return Qt::ImhNone;
}

} // namespace

FindPage::FindPage(FindMode mode, QWidget *parent)
    : AuthPage(QString(), parent)
    , m_state(new StateFindPage(this, mode))
{
    setObjectName(QStringLiteral("FindPage"));
    // The base class is constructed before m_state exists, so it starts with an empty title and
    // gets the real one here.
    setTitle(m_state->title());
    QVBoxLayout *col = column();
    auto *description = auth_widgets::text(m_state->description(), AuthText::field);
    description->setObjectName(QStringLiteral("description"));
    col->addWidget(description);
    col->addSpacing(8);

    QLineEdit *previous = nullptr;
    bool previousMovesOn = false;
    for (const StateFindPage::FieldDef &def : m_state->fields()) {
        // The last value turns the grey filling on; secret keeps its default, so the characters
        // stay readable.
        QLineEdit *field = auth_widgets::addField(col, {objectNameOf(def.field), def.label, def.hint, def.maxLength, true});
        field->setInputMethodHints(hintsOf(def.field));
        TextFieldController *controller = &m_state->controller(def.field);
        // Copied because the handler outlives the loop's reference to def.
        const StateFindPage::OnChange onChange = def.onChange;
        // bindField has already stored the typed text in the controller when this runs, so what a
        // hook changes there shows up in the field. With any other onChange value the text stays
        // as typed.
        auth_widgets::bindField(field, controller, [this, controller, onChange](const QString &text) {
            if (onChange == StateFindPage::OnChange::blanks)
                m_state->onTextChanged(*controller, text);
            else if (onChange == StateFindPage::OnChange::blanksNextToHangul)
                m_state->onNameTextChanged(*controller, text);
        });
        // The link is made one round late, since the field to move to does not exist earlier. A
        // field whose definition has next unset, and the last one in any case, gets no Return
        // handling here.
        if (previous && previousMovesOn)
            connect(previous, &QLineEdit::returnPressed, field, [field] { field->setFocus(Qt::TabFocusReason); });
        previous = field;
        previousMovesOn = def.next;
    }

    col->addSpacing(12);
    auto *submit = auth_widgets::blackButton(m_state->buttonText(), QStringLiteral("submitButton"));
    // A click handler cannot await the task that submit() returns, so it is handed over to run by
    // itself.
    connect(submit, &QPushButton::clicked, this, [this] { toolkit::fireAndForget(m_state->submit(), QStringLiteral("FindPage")); });
    col->addWidget(submit);

    setPresenter(m_state);
}

} // namespace vav_auth
