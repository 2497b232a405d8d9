#pragma once

#include "app/tfrmmodelo.h"
#include "finance/payables/payablehandoffs.h"
#include "platform/dialogs.h"

#include <QVariantMap>

#include <functional>
#include <optional>

class DropDownLookup;
class QAction;
class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;

namespace platform {
class DateEdit;
}

// The open payables and their settlement: one title paid in full with a
// species and a cash box or bank, interest and discount typed at the moment;
// from the list, the partial payment of a title and the payment of several
// titles of one supplier with cheques.
class TfrmBaixaDeTituloAPagar : public TfrmModelo
{
    Q_OBJECT

public:
    explicit TfrmBaixaDeTituloAPagar(QWidget *owner = nullptr);

    QPushButton *btnQuitar = nullptr;
    QPushButton *btnSalvar = nullptr;
    QPushButton *btnCancelar = nullptr;
    QPushButton *btnSair = nullptr;
    QTabWidget *PageControl1 = nullptr;
    QWidget *tsDetalhes = nullptr;
    QWidget *tsListagem = nullptr;

    QLabel *lblCodigo = nullptr;
    QLabel *lblCodFornec = nullptr;
    QLabel *lblFornecedor = nullptr;
    QLabel *lblCnpj = nullptr;
    QLabel *lblIe = nullptr;
    QLabel *lblEndereco = nullptr;
    QLabel *lblDtLancamento = nullptr;
    QLabel *lblDtVencimento = nullptr;
    QLabel *lblValor = nullptr;
    QLabel *lblVlPago = nullptr;
    QLabel *lblCodConta = nullptr;
    QLabel *lblDescricao = nullptr;
    QLineEdit *edtDesconto = nullptr;
    QLineEdit *edtJuros = nullptr;
    QLineEdit *edtHistorico = nullptr;
    DropDownLookup *lkMoeda = nullptr;
    QLabel *lblMoeda = nullptr;
    QLineEdit *edtBanco = nullptr;
    QLabel *lblBanco = nullptr;

    platform::DateEdit *D1 = nullptr;
    platform::DateEdit *D2 = nullptr;
    QPushButton *btnPesquisar = nullptr;
    QPushButton *btnMostrarTodos = nullptr;
    QLineEdit *Edit1 = nullptr;
    platform::DBGrid *DBGrid1 = nullptr;
    QAction *BaixaTotal1 = nullptr;
    QAction *BaixaParcial1 = nullptr;
    QAction *BaixarTitulosSelecionados1 = nullptr;

    platform::Query *tblContasAPagar = nullptr;
    platform::Query *tblFonecedor = nullptr;
    platform::Query *tblContaGerencial = nullptr;
    platform::Query *qryDebitosEmAberto = nullptr;
    platform::Query *qryMoeda = nullptr;
    platform::Query *qrybco = nullptr;

    void btnQuitarClick();
    void btnSalvarClick();
    void btnCancelarClick();
    void btnSairClick();
    void btnPesquisarClick();
    void btnMostrarTodosClick();
    void Edit1Change();
    // Double-click (and "Baixa Total") enable Quitar; Enter leaves it as it is.
    void DBGrid1DblClick();
    void DBGrid1Enter();
    void BaixaParcial1Click();
    void BaixarTitulosSelecionados1Click();
    void edtBancoChange();
    void edtBancoExit();
    bool lkMoedaDropDown();
    void lkMoedaCloseUp();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void createControls();
    void layOut();
    void connectHandlers();
    bool settling() const;
    void PageControl1Change();
    void choose(bool enableQuitar);
    void openTitle(const QVariant &coddebito);
    // The title as the details show it, each column by name; none when none is shown.
    QVariantMap titleShown() const;
    void reloadList(bool byDate, bool byName);
    void refreshList();
    bool findBank();
    bool findBank(const QString &code);
    // Paints the bank code found, or asks for a valid one.
    void bankChecked(bool found);
    void liveAmount();
    void setInputs(bool enabled, bool bankToo = true);
    void idleButtons();
    PayableInSettlement titleInSettlement() const;
    bool postWithChequePayment();
    void leaveTitle();
    void warn(const QString &text, platform::Icon icon = platform::Icon::None);

    // Whether the cheque payment processed still pays what Salvar would book;
    // when not, it is given up, and the clerk told, before anything is written.
    bool chequePaymentStillPays();

    // The title's cheque payment, processed for the figures the title had
    // then, its cheques handed over by Salvar with the settlement; none
    // until that payment was processed.
    std::optional<ProcessedChequePayment> m_chequePayment;
    // The title as Quitar read it, each column by name: what a cheque
    // payment's settlement stands on.
    QVariantMap m_titleAsRead;
    bool m_byDate = false;
    bool m_byName = false;
};
