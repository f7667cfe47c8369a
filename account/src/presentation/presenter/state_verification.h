#pragma once

#include "account/src/presentation/presenter/state_page.h"

#include <QSize>

#include <optional>

namespace vav_auth {

// What the two verification pages (the e-mail certification and the identity
// verification) share: they close with the account state's certified flag, their back
// action asks before it gives up a verification under way, and their content takes the
// height of the page's body, measured once, less the body's margins and the "다음으로
// 진행" button while that shows.
class StateVerificationPage : public StatePage
{
    Q_OBJECT
public:
    static constexpr qint64 kLayoutCheckMs = 100;

    using StatePage::StatePage;

    bool isCertified() const;
    // Closes the page with the certified flag.
    bool goBackModify();

    // 100 before the body is measured.
    double contentViewportHeight() const;
    // The page tells the body's size once it exists; the first size is kept.
    void measureBody(const QSize &size);
    bool bodyMeasured() const { return m_measuredHeight.has_value(); }

protected:
    // Asks question with "재개" and a red "뒤로"; "뒤로" closes the page.
    QCoro::Task<bool> askToGiveUp(QString question);

private:
    std::optional<double> m_measuredHeight;
};

} // namespace vav_auth
