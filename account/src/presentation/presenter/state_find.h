#pragma once

#include "account/src/data/model/model_enums.h"
#include "account/src/presentation/presenter/state_page.h"
#include "account/src/presentation/presenter/text_field_controller.h"

#include <QList>

namespace vav_auth {

// The find page's presenter in one of its modes: the ID found by name and phone number
// (idDomestic) or by name and e-mail address (idForeign), which opens the find-result page
// over this one (it keeps what was typed); or the password, after an identity verification
// by phone (pwdDomestic) or found by ID, name and e-mail address (pwdForeign), which leads
// to the password reset and closes this page once the reset is done.
class StateFindPage : public StatePage
{
    Q_OBJECT
public:
    // One field of the mode: which controller it edits and how it looks.
    enum class Field {
        id,
        name,
        email,
        phone
    };
    enum class OnChange {
        none,
        blanks,
        blanksNextToHangul
    };
    struct FieldDef
    {
        Field field;
        QString label;
        QString hint;
        int maxLength;
        bool next; // Enter moves to the following field
        OnChange onChange;
    };

    static constexpr qint64 kWebviewDelayMs = 300;

    StateFindPage(QWidget *context, FindMode mode);

    FindMode mode() const { return m_mode; }
    const QString &title() const { return m_title; }
    const QString &description() const { return m_description; }
    const QString &buttonText() const { return m_buttonText; }
    // The mode's fields, top to bottom.
    const QList<FieldDef> &fields() const { return m_fields; }
    TextFieldController &controller(Field field);

    TextFieldController idController;
    TextFieldController nameController;
    TextFieldController emailController;
    TextFieldController phoneController;

    // Runs the mode's request; nothing happens while a field it needs is empty.
    QCoro::Task<void> submit();
    // Every blank (U+0020) vanishes.
    void onTextChanged(TextFieldController &field, const QString &text);
    // White space next to a Hangul syllable vanishes (U+3000 included); a blank between
    // Latin words stays.
    void onNameTextChanged(TextFieldController &field, const QString &text);

    static QString withoutBlanksNextToHangul(const QString &text);

private:
    QCoro::Task<void> findID(QString name, QString contact);
    QCoro::Task<void> findPasswordByPhone();
    QCoro::Task<void> findPasswordByEmail();
    QCoro::Task<void> toResetPage();

    FindMode m_mode;
    QString m_title;
    QString m_description;
    QString m_buttonText;
    QList<FieldDef> m_fields;
};

} // namespace vav_auth
