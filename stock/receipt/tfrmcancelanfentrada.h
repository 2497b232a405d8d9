#pragma once

#include "app/tfrmmodelo.h"
#include "platform/data/datasetmodel.h"
#include "platform/data/query.h"

class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;
namespace platform {
class DateEdit;
class RadioGroup;
}

// "Cancelamento de Nota de Entrada": the entries of a period, by supplier or
// number, and the cancellation of the one chosen, which takes back what its
// stock update put in (stock/receipt/receiptstock.h).
class TfrmCancelaNFEntrada : public TfrmModelo
{
    Q_OBJECT

public:
    explicit TfrmCancelaNFEntrada(QWidget *owner = nullptr);

    QPushButton *btnPesquisar = nullptr;
    QPushButton *btnCancelaNota = nullptr;
    QPushButton *btnSair = nullptr;
    platform::RadioGroup *rgFiltro = nullptr;  // "Fornecedor", "Nota"
    platform::RadioGroup *rgFiltro2 = nullptr; // "Dt. Emissão", "Dt. Entrada"
    QLabel *lblPesquisa = nullptr;
    QLineEdit *edtPesquisa = nullptr;
    QLabel *lblPeriodo = nullptr;
    platform::DateEdit *dtInicial = nullptr;
    platform::DateEdit *dtFinal = nullptr;
    QTabWidget *PageControl1 = nullptr;
    platform::DBGrid *DBGrid1 = nullptr;
    platform::DBGrid *DBGrid2 = nullptr;

    platform::Query *qryNotas = nullptr;
    platform::Query *qryItens = nullptr;

    void btnPesquisarClick();
    void rgFiltroClick();
    void rgFiltro2Click();
    void DBGrid1DblClick();
    void btnCancelaNotaClick();
    void CancelaNotaEntrada();
    bool listed(qint64 numtransent);

private:
    qint64 m_numtransent = 0;
};
