#pragma once

#include <QString>
#include <QWidget>

class AssetIcon;
class QLabel;

// One row of a programme's attendance ranking (30 px high): the place (a medal for the
// first three, else "<n>위"), "<name>(<masked ID>)", the region and "<count>회".
class TileRankItem : public QWidget
{
    Q_OBJECT
public:
    static constexpr int kHeight = 30;
    static constexpr int kPlaceWidth = 55;

    TileRankItem(const QString &displayName, int rank, const QString &userID, const QString &area, int count,
                 QWidget *parent = nullptr);

    // The medal of ranks 1 to 3 ("assets/images/gold.png", "silver.png", "bronze.png"); empty
    // for any other rank.
    static QString medalAsset(int rank);
    // "<name>(<ID masked>)".
    static QString nameText(const QString &displayName, const QString &userID);
    // "<count>회".
    static QString countText(int count);

    // The place as text, empty for a medal.
    QString placeText() const;
    QString nameShown() const { return m_name; }
    AssetIcon *medal() const { return m_medal; }

private:
    QString m_name;
    QLabel *m_place;
    AssetIcon *m_medal = nullptr;
};
