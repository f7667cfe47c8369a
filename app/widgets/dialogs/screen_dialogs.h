#pragma once

#include "app/controllers/report_flow.h"
#include "app/navigation/dialog_presenter.h"

// The controllers' dialogs as the application draws them: the generic no-, one- and
// two-button dialogs, the action sheet, the login question, the report, the programme card,
// the poll and the writing sheets, on the root navigator.
class ScreenDialogs final : public DialogPresenter
{
public:
    ScreenDialogs() = default;
    // The report flow asks and tells through this presenter: a copy would lead it back here.
    ScreenDialogs(const ScreenDialogs &) = delete;
    ScreenDialogs &operator=(const ScreenDialogs &) = delete;

    QCoro::Task<void> tell(QPointer<QWidget> from, QString message, DialogIcon icon) override;
    QCoro::Task<void> inform(QPointer<QWidget> from, QString message, Look look) override;
    QCoro::Task<std::optional<int>> ask(QPointer<QWidget> from, QString firstButton, QString secondButton, QString question,
                                        Look look) override;
    QCoro::Task<bool> confirm(QPointer<QWidget> from, QString question) override;
    QCoro::Task<void> offerTwo(QPointer<QWidget> from, QString firstText, DialogAction first, DialogAction second, QString secondText,
                               DialogAction onCancel) override;
    QCoro::Task<bool> signInToGoOn(QPointer<QWidget> from, SignInService *signIn) override;
    QCoro::Task<bool> signInOrStop(QPointer<QWidget> from, SignInService *signIn) override;
    QCoro::Task<int> chooseReportReason(QPointer<QWidget> from, SignInService *signIn) override;
    QCoro::Task<bool> report(QPointer<QWidget> from, SignInService *signIn, MyDataManager *myData, ReportedContent content) override;
    QCoro::Task<void> showProgramInfo(QPointer<QWidget> from, ModelProgram program) override;
    QCoro::Task<void> showPoll(QPointer<QWidget> from, toolkit::AppContext context, ModelPoll poll) override;
    QCoro::Task<void> writeAppeal(QPointer<QWidget> from, int channel, int programId, SignInService *signIn) override;
    QCoro::Task<std::optional<ToDjTextInfo>> writeToDj(QPointer<QWidget> from, ToDjWriteTarget target, SignInService *signIn,
                                                       std::optional<int> modifyTextType) override;

private:
    ReportFlow m_reports{*this};
};
