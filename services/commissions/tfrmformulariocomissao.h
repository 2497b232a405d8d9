#pragma once

#include "app/reportwindow.h"

class QAction;
class QComboBox;
class QLabel;
class QPushButton;
class QTabWidget;

// Commission by order line: per salesperson, the unpaid commission of the
// lines of the orders billed in a period, analysed per order and per product,
// printed, checked line by line in the conference and paid.
class TfrmFormularioComissao : public ReportWindow
{
    Q_OBJECT

public:
    explicit TfrmFormularioComissao(QWidget *owner = nullptr);

    platform::Query *qryRelatorioSintetico = nullptr;
    platform::Query *qryTotal = nullptr;
    platform::Query *qryRelacaoAnalitica = nullptr;
    platform::Query *qryAnaliticoPorProduto = nullptr;
    platform::Query *tblFuncionario = nullptr;
    platform::Query *qryParametros = nullptr;
    QPushButton *btnPesquisar = nullptr;
    QPushButton *btnSair = nullptr;
    QPushButton *btnGerarComissao = nullptr; // never shown: "Gerar" is the grid's menu item
    QPushButton *SpeedButton3 = nullptr;     // "Imprimir" of the summary
    DateEdit *dt1 = nullptr;
    DateEdit *dt2 = nullptr;
    QTabWidget *PageControl1 = nullptr;
    QLabel *lblTotal = nullptr;
    platform::DBGrid *DBGrid1 = nullptr;
    platform::DBGrid *DBGrid2 = nullptr;
    platform::DBGrid *DBGrid3 = nullptr;
    QComboBox *DBLookupComboBox1 = nullptr;
    QComboBox *DBLookupComboBox2 = nullptr;
    QAction *Gerar1 = nullptr;

    void btnPesquisarClick();
    void btnGerarComissaoClick();
    void SpeedButton3Click();
    void DBLookupComboBox1Click();
    void DBLookupComboBox2Click();
    void DBGrid1DblClick();
    platform::GraphicReport report() const;

private:
    QWidget *summaryPage();
    QWidget *analyticPage(QComboBox *&list, const char *listName, platform::DBGrid *&grid,
                          const char *gridName, platform::Query *rows,
                          const QList<platform::GridColumn> &columns);
    void readSummary();
    void readAnalytics();
    // The period of the search that filled the summary: what "Gerar" pays.
    QDate m_first;
    QDate m_last;
    // The periods each analytic list was read with.
    std::pair<QDate, QDate> m_byOrder;
    std::pair<QDate, QDate> m_byProduct;
};
