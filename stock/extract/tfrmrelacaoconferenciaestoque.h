#pragma once

#include "app/reportwindow.h"

class QLabel;
class QLineEdit;
namespace platform {
class RadioGroup;
}

namespace conference {

// "Todos", "Com Diferença", "Sem Diferença".
enum class Filter { All, WithDifference, WithoutDifference };

// Every product by description with its fiscal and physical stock, their
// difference and its value at the accounting cost; and the count of those rows
// with the sum of the values. Both name :texto.
QString listSql(Filter filter);
QString totalsSql(Filter filter);
// The report's subtitle for the filter.
QString filterTitle(Filter filter);

} // namespace conference

// "Relação de Conferencia de Estoque": the two stock figures of every product
// side by side, on screen and as a graphical report.
class TfrmRelacaoConferenciaEstoque : public ReportWindow
{
    Q_OBJECT

public:
    explicit TfrmRelacaoConferenciaEstoque(QWidget *owner = nullptr);

    QPushButton *btnImprimir = nullptr;
    QPushButton *btnSair = nullptr;
    QPushButton *btnPesquisar = nullptr;
    QLineEdit *edtDescricao = nullptr;
    platform::RadioGroup *rgFiltro = nullptr;
    platform::DBGrid *DBGrid1 = nullptr;
    QLabel *lblQuantidade = nullptr;
    QLabel *lblTotal = nullptr;
    platform::Query *qryLista = nullptr;
    platform::Query *qryTotal = nullptr;

    void search();
    void btnImprimirClick();
    platform::GraphicReport report() const;

private:
    conference::Filter filter() const;
};
