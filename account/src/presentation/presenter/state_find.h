#pragma once

#include "account/src/data/model/model_enums.h"
#include "account/src/presentation/presenter/state_page.h"
#include "account/src/presentation/presenter/text_field_controller.h"

#include <QList>

namespace vav_auth {

// The find page's presenter in one of its modes: the ID found by name and phone number
// (idDomestic) or by name and e-mail address (idForeign). A found ID opens the find-result
// page over this one, which keeps what was typed.
class StateFindPage : public StatePage
{
    Q_OBJECT
public:
    // One field of the mode: which controller it edits and how it looks.
    enum class Field { id, name, email, phone };
    enum class OnChange { none, blanks, blanksNextToHangul };
    struct FieldSpec
    {
        Field field;
        QString label;
        QString hint;
        int maxLength; // 0: no limit
        bool next;     // Enter moves to the following field
        OnChange onChange;
    };

    StateFindPage(QWidget *context, FindMode mode);

    FindMode mode() const { return m_mode; }
    const QString &title() const { return m_title; }
    const QString &description() const { return m_description; }
    const QString &buttonText() const { return m_buttonText; }
    // The mode's fields, top to bottom.
    const QList<FieldSpec> &fields() const { return m_fields; }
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

    FindMode m_mode;
    QString m_title;
    QString m_description;
    QString m_buttonText;
    QList<FieldSpec> m_fields;
};

} // namespace vav_auth
