#pragma once

#include <QList>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <optional>

class QLabel;
class QToolButton;

// The white title bar of the all-menu, settings, customer-service and list screens: an
// optional back button that pops the current page, the title (black, 20 px, bold) and
// optional controls at the right.
class CommonAppBar : public QWidget
{
    Q_OBJECT
public:
    static constexpr int kHeight = 80;
    static constexpr auto kBackAsset = "assets/images/ic_appBar/ic_action_bar_back.png";

    // Takes the actions over. A title is left-aligned unless centreTitle says otherwise.
    CommonAppBar(bool showBack, const QString &title, QList<QWidget *> actions = {}, std::optional<bool> centreTitle = {},
                 QWidget *parent = nullptr);

    QLabel *titleLabel() const { return m_title; }
    QToolButton *backButton() const { return m_back; }

    QSize sizeHint() const override;

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void placeChildren();

    QToolButton *m_back = nullptr;
    QLabel *m_title;
    QList<QPointer<QWidget>> m_actions;
    bool m_centreTitle;
};
