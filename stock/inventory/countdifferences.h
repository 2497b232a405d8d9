#pragma once

#include "app/tfrmmodelo.h"
#include "platform/data/datasetmodel.h"
#include "platform/data/query.h"
#include "stock/inventory/inventorycounts.h"

#include <QDate>

class QCheckBox;
class QLabel;
class QPushButton;
class QWidget;
namespace platform {
class PrintJob;
class RadioGroup;
}

namespace inventory {

// "Mostrar Somente".
enum class Differences { All, Negative, Positive, None };

// The lines of a count with their difference (counted less the stock when the
// line was typed) and its value at the cost kept with the line: under the
// filter, by description or in typing order. Names :codinvent.
QString differencesSql(const Family &family, Differences filter, bool typingOrder = false);

} // namespace inventory

// The listing of a count's differences shared by the two families' reports:
// the count's data, "Mostrar Somente", "Imprimir", the lines and their total.
class CountDifferencesWindow : public TfrmModelo
{
    Q_OBJECT

public:
    QLabel *lblDados = nullptr;
    platform::RadioGroup *rgMostrar = nullptr;
    QPushButton *btnImprimir = nullptr;
    QPushButton *btnSair = nullptr;
    platform::DBGrid *DBGrid2 = nullptr;
    QLabel *lblTotal = nullptr;
    platform::Query *qryItens = nullptr;

    void rgMostrarClick();
    void btnImprimirClick();

    // The listing as printed on paper.
    virtual void print(platform::PrintJob &job) = 0;

protected:
    CountDifferencesWindow(QWidget *owner, const inventory::Family &family);
    QWidget *listingPage() const { return m_page; }
    void showCount(qint64 codinvent, const QDate &date);
    virtual bool typingOrder() const { return false; }
    // Reads the lines again under the filter, with their total.
    void readLines();

    qint64 m_codinvent = 0;
    QDate m_date;
    double m_total = 0;

private:
    const inventory::Family &m_family;
    QWidget *m_page = nullptr;
};
