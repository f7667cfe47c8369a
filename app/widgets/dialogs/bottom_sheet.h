#pragma once

#include <QCoroTask>
#include <QPointer>
#include <QWidget>

#include <functional>
#include <optional>

// A modal bottom sheet's box: white with its top corners rounded at 20, as high as a share
// of the window. A downward drag on it of more than kDragToClose closes it (dragRequestsClose),
// as a tap outside it does.
class BottomSheet : public QWidget
{
    Q_OBJECT
public:
    static constexpr int kRadius = 20;
    static constexpr int kDragToClose = 60;

    explicit BottomSheet(double heightShare, QWidget *parent = nullptr);

    double heightShare() const { return m_heightShare; }
    bool hasHeightForWidth() const override { return true; }
    // The share of the height of what holds the sheet (its route's area).
    int heightForWidth(int width) const override;

Q_SIGNALS:
    void dragRequestsClose();

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    double m_heightShare;
    std::optional<double> m_dragFrom;
};

namespace bottom_sheet {

// Shows the sheet that build makes on the root navigator of context; a tap outside it, a
// downward drag and closeSheet close it. Completes when it has closed; at once (logging)
// when context is not mounted.
QCoro::Task<void> show(QPointer<QWidget> context, std::function<BottomSheet *()> build, QString tag);
// Closes the sheet holding widget; false when it is closing already.
bool closeSheet(QWidget *widget);

} // namespace bottom_sheet
