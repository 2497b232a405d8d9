#pragma once

#include "app/tfrmmodelo.h"

#include <QHash>

#include <functional>

class QLabel;
class QLineEdit;
class QPushButton;
class QAction;

namespace platform {
class DBGrid;
class Query;
} // namespace platform

// Stand-alone service receipts: a customer, a date, free-text lines and a
// global discount; printed as a formal receipt and settled into a title that
// is born settled.
class TfrmRecibo : public TfrmModelo
{
    Q_OBJECT

public:
    explicit TfrmRecibo(QWidget *owner = nullptr);

    platform::Query *qryRecibo = nullptr;
    platform::Query *qryItens = nullptr;
    platform::Query *qryCliente = nullptr;
    platform::Query *qryTotal = nullptr;

    QPushButton *btnNovo = nullptr, *btnSalvar = nullptr, *btnCancelar = nullptr,
                *btnLocaliza = nullptr, *btnImprimir = nullptr, *btnSair = nullptr,
                *btnInserir = nullptr, *btnQuitar = nullptr;
    QLabel *DBText1 = nullptr, *DBTCliente = nullptr, *DBText2 = nullptr, *DBText3 = nullptr,
           *DBText4 = nullptr, *DBText5 = nullptr;
    QLineEdit *EdtCodCli = nullptr, *EdtData = nullptr, *EdtNfServico = nullptr,
              *EdtNfAdicional = nullptr, *edtServico = nullptr, *EdtUnidade = nullptr,
              *EdtQuantidade = nullptr, *EdtPreco = nullptr, *EdtTotal = nullptr;
    platform::DBGrid *DBGrid1 = nullptr;
    QAction *ExcluirItem1 = nullptr;

    void btnNovoClick();
    void btnSalvarClick();
    void btnCancelarClick();
    void btnLocalizaClick();
    void btnImprimirClick();
    void btnSairClick();
    void btnInserirClick();
    void btnQuitarClick();
    void ExcluirItem1Click();
    void EdtCodCliExit();
    void EdtNfServicoExit();
    void EdtNfAdicionalExit();
    void EdtUnidadeExit();
    void EdtQuantidadeExit();
    void EdtPrecoExit();

    // The receipt picked in the search: to change, or to settle.
    void openReceipt(qint64 codrecibo, bool toSettle);

private:
    void createControls();
    void layOut();
    void connectHandlers();
    struct Buttons
    {
        bool novo, salvar, cancelar, localizar, imprimir, sair, quitar;
    };
    void setButtons(const Buttons &b);
    void setFieldsEnabled(bool enabled);
    void openDetails(qint64 codrecibo);
    void showTotal();
    void showLineTotal();
    qint64 current() const;
    bool stillOpen();
    void tellClosed();
    bool leftWhenClosed();
    // The header posted, unless another workstation settled or cancelled the
    // receipt meanwhile (`closed`, told to the clerk).
    bool postHeader(bool &closed);
    // Before another receipt takes the screen: the one open for changes
    // keeps what was typed (saved); false when it could not be saved.
    bool keepTypedHeader();
    void closeDatasets();
    void showNoReceipt();
    void onExit(QWidget *field, std::function<void()> step);
    bool eventFilter(QObject *watched, QEvent *event) override;

    QHash<QObject *, std::function<void()>> m_exitSteps;
    bool m_new = false; // the receipt on screen was made by Novo and is not saved yet
};
