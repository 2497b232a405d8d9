#pragma once

#include "app/reportwindow.h"
#include "reports/customers/customerkit.h"

class QTabWidget;

// A customer list with a page of the current customer's details: the tabs
// "Listagem" (shown first) and "Detalhes", a double click on the list shows
// the details, "Anterior" and "Próximo" move along the list, and the list is
// drawn in alternate rows.
class CustomerCardsWindow : public ReportWindow
{
    Q_OBJECT

public:
    explicit CustomerCardsWindow(QWidget *owner = nullptr);

    QPushButton *btnAnterior = nullptr;
    QPushButton *btnProximo = nullptr;
    QPushButton *btnImprimir = nullptr;
    QPushButton *btnSair = nullptr;
    QTabWidget *PageControl1 = nullptr;
    QWidget *tsListagem = nullptr;
    QWidget *tsDetalhes = nullptr;
    DateEdit *MaskEdit1 = nullptr;
    DateEdit *MaskEdit2 = nullptr;
    platform::DBGrid *DBGrid1 = nullptr;
    platform::Query *qryLista = nullptr;

protected:
    // The header's buttons in the window's order, the list's search button
    // and its caption over the two date edits, both empty at creation.
    void createParts(const QList<QPushButton **> &order, QPushButton *&search, const QString &searchName,
                     const QString &searchCaption, const QString &datesCaption);
    void createGrid(const QList<platform::GridColumn> &columns);
    void createDetails(std::initializer_list<customers::DetailField> fields);
};
