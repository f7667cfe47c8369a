#pragma once

#include <QPointer>
#include <QWidget>

class DesktopUpdateController;
class QLabel;
class QPushButton;
class TwobuttonDialog;

// The updater's overlay over the page area: nothing at all (transparent to the pointer and
// hidden) except while the updater is readyToInstall, when a black layer at 75 % covers the
// page with the update question in its centre: "나중에 하기" dismisses it for the run,
// "업데이트" installs. A press is taken once per showing of the dialog; from then on the dialog
// shows itself busy ("업데이트" reads kOpeningText, both buttons take no press) until the window
// closes or the install fails. An install that fails (the window stays) is told on
// dialogContext (kInstallNotOpenedMessage).
class DesktopUpdateOverlay : public QWidget
{
    Q_OBJECT
public:
    static const QString kInstallNotOpenedMessage;
    static const QString kOpeningText; // "여는 중…"

    DesktopUpdateOverlay(DesktopUpdateController &updater, QPointer<QWidget> dialogContext, QWidget *parent = nullptr);

    // nullptr while no dialog is shown.
    QWidget *dialog() const;
    QLabel *messageLabel() const { return m_message; }
    QPushButton *laterButton() const;
    QPushButton *updateButton() const;

    static QString message(const QString &version);

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void sync();
    void placeDialog();
    void onLater();
    void onUpdate();

    QPointer<DesktopUpdateController> m_updater;
    QPointer<QWidget> m_dialogContext;
    QPointer<TwobuttonDialog> m_dialog;
    QPointer<QLabel> m_message;
    bool m_busy = false;
};
