#pragma once

#include "app/reportwindow.h"

class QChartView;
class QTabWidget;

// The analyses that split the sales of a billing period by a classification
// (department, section, supplier, city): the list with each group's share, a
// header of two totals (qryVerifica) summed from the list's groups (its count
// and value), its pie charts, and a printout refused when the period found
// nothing. Each analysis gives its list, its charts and its design.
class SalesShareWindow : public ReportWindow
{
    Q_OBJECT

public:
    QPushButton *btnImprimir = nullptr;
    QPushButton *btnPesquisar = nullptr;
    QPushButton *btnSair = nullptr;
    DateEdit *dt1 = nullptr;
    DateEdit *dt2 = nullptr;
    QTabWidget *PageControl1 = nullptr;
    QLabel *lblQtde = nullptr;
    QLabel *lblValor = nullptr;
    platform::DBGrid *DBGrid1 = nullptr;
    QList<QChartView *> charts{};
    platform::Query *qryVerifica = nullptr;
    platform::Query *qryLista = nullptr; // named as each analysis names it

    void btnPesquisarClick();
    void btnImprimirClick();
    // The header's count (0 before a search).
    qint64 found() const;
    // The design, over the rows on the screen.
    virtual platform::GraphicReport report() const = 0;

protected:
    struct Setup
    {
        QString caption;
        QString listName;     // qryDepto, qrySecao, ...
        QString countCaption; // "Quantidade de Pedidos Encontrados:"
        QString valueCaption;
        QString countField; // of qryVerifica
        QString valueField;
        QString listCountField; // of the list, summed into the header
        QString listValueField;
        QList<platform::GridColumn> columns{}; // none: every field, titled by its name
        QStringList chartPages{};
    };
    SalesShareWindow(QWidget *owner, const Setup &setup);

    // The list's statement and the values it binds, worked out once per search.
    struct ListQuery
    {
        QString sql;
        QVariantMap values;
    };
    virtual ListQuery listQuery() const = 0;
    virtual void drawCharts() = 0;

    // The closing line and period of every design, with the header's figures.
    void finishReport(platform::GraphicReport &rv) const;

private:
    Setup m_setup;
};
