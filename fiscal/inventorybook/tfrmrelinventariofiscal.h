#pragma once

#include "app/tfrmmodelo.h"
#include "fiscal/inventorybook/inventorybook.h"
#include "platform/data/datasetmodel.h"
#include "platform/data/query.h"

class QAction;
class QCheckBox;
class QFrame;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
namespace platform {
class DateEdit;
class PrintJob;
class RadioGroup;
}

// "Relação de Inventário": the fiscal inventory of the resale products, now
// or at a day of the stock snapshot, on screen and printed; the snapshot's
// fiscal stock at that day recalculated from the documents, and its rows
// corrected or deleted one by one.
class TfrmRelInventarioFiscal : public TfrmModelo
{
    Q_OBJECT

public:
    explicit TfrmRelInventarioFiscal(QWidget *owner = nullptr);

    platform::DateEdit *dt = nullptr;
    QCheckBox *CheckBox1 = nullptr; // "Atual"
    platform::RadioGroup *RadioGroup1 = nullptr;
    QPushButton *btnPesquisar = nullptr;
    QPushButton *btnImprimir = nullptr;
    QPushButton *btnRecalcular = nullptr;
    QPushButton *btnSair = nullptr;
    platform::DBGrid *DBGrid1 = nullptr;
    QAction *EditarProduto1 = nullptr;
    QAction *ExcluirItem1 = nullptr;
    QLabel *lblQtdeItens = nullptr;
    QLabel *lblValor = nullptr;
    QProgressBar *ProgressBar1 = nullptr;
    QFrame *pnlEditar = nullptr;
    QLabel *lblProduto = nullptr;
    QLineEdit *edtCusto = nullptr;
    QLineEdit *edtEstoque = nullptr;
    QPushButton *Button1 = nullptr; // "Fechar"
    platform::Query *qryLista = nullptr;

    void btnPesquisarClick();
    void CheckBox1Click();
    void btnRecalcularClick();
    void EditarProduto1Click();
    void Button1Click();
    void ExcluirItem1Click();
    void btnImprimirClick();

    // The character-mode printout of the list as it stands.
    void printMatrix(platform::PrintJob &job);

private:
    QString dayText() const;
    int m_rows = 0;
    double m_total = 0;
    qint64 m_editing = 0;
    QString m_shownCost;  // the texts the edit panel opened with
    QString m_shownStock;
    inventorybook::Shown m_shownRow; // the row's figures as the list read them
    QDate m_listedDay;               // the day the dated list read
};
