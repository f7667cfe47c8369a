#pragma once

#include <QAbstractButton>
#include <QImage>
#include <QString>

// One icon of the floating live panel: its picture fitted to its width, 45 high; a tap runs
// its action (the clicked signal).
class LivePanel : public QAbstractButton
{
    Q_OBJECT
public:
    static constexpr int kHeight = 45;

    // assetPath: "assets/images/…png".
    explicit LivePanel(const QString &assetPath, QWidget *parent = nullptr);

    const QString &assetPath() const { return m_assetPath; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QString m_assetPath;
    // Read from the file of the window's ratio, again when the ratio changes.
    QImage m_picture;
    qreal m_pictureRatio = 0;
};
