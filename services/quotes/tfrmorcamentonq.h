#pragma once

#include "app/handoffs.h"
#include "app/tfrmmodelo.h"
#include "platform/data/datasetmodel.h"
#include "platform/data/query.h"
#include "platform/numbers/money.h"
#include "services/quotes/quotepricing.h"

#include <QList>
#include <QString>
#include <QVariant>

class QAction;
class QButtonGroup;
class QGroupBox;
class QLabel;
class QLineEdit;
class QMenu;
class QPlainTextEdit;
class QPushButton;
class QTimer;

// The counter screen on which a customer's quote is taken. The quote is an
// order row of kind 'O', in the database from New on; its lines are priced in
// one of three sale modes and written the moment they are inserted, with the
// quote's totals in the same transaction. Save closes it, Cancel deletes a new
// one; a saved quote comes back through "Pesquisar" to be changed. A quote
// never moves stock and carries no commission.
class TfrmOrcamentoNQ : public TfrmModelo, public platform::Takes<UnsavedOrderToFinish>
{
    Q_OBJECT

public:
    explicit TfrmOrcamentoNQ(QWidget *owner = nullptr);

    // A new one left before its Save, offered at a login to be finished.
    void prepare(const UnsavedOrderToFinish &order) override;

    // Header buttons.
    QPushButton *sbNovo = nullptr;
    QPushButton *sbSalvar = nullptr;
    QPushButton *sbCancelar = nullptr;
    QPushButton *sbPesquisar = nullptr;
    QPushButton *sbExcluirIten = nullptr;
    QPushButton *sbProdutos = nullptr; // the product register, by its command's right
    QPushButton *sbSair = nullptr;

    // The quote's header.
    QLineEdit *edtOrc = nullptr;
    QLineEdit *edtData = nullptr;
    QLineEdit *dbedtCodCli = nullptr;
    QLabel *dbtNomeCliente = nullptr;
    QLabel *DBText1 = nullptr; // "LIMITE CRÉDITO:"
    QLabel *DBText7 = nullptr; // "DISPONÍVEL:"
    QLineEdit *dbedtCodFun = nullptr;
    QLabel *lbnomeFunc = nullptr;
    QPlainTextEdit *Memo1 = nullptr;
    QGroupBox *rgBruto = nullptr;
    QButtonGroup *rgBrutoItems = nullptr; // 0 BRUTO, 1 FOLHEADO/ACESSÓRIO, 2 ATACADO
    QLineEdit *edtIndice = nullptr;
    QGroupBox *RadioGroup1 = nullptr;
    QButtonGroup *RadioGroup1Items = nullptr; // "00%" ... "70%"

    // Line entry.
    QLabel *Image1 = nullptr;
    QLabel *lblOferta = nullptr;
    QLabel *dbtNomeProd = nullptr;
    QLabel *lbOrigemFt = nullptr; // hidden: the photo's file
    QLineEdit *edtBarras = nullptr;
    QLineEdit *edtCodProd = nullptr;
    QLineEdit *edtQt = nullptr;
    QLineEdit *edtUn = nullptr;
    QLineEdit *edtIndiceGr = nullptr;
    QLineEdit *edtUnit = nullptr;
    QLineEdit *edtDesc = nullptr;
    QLineEdit *edtLiquido = nullptr;
    QLineEdit *edtTotal = nullptr;
    QPushButton *sbInserir = nullptr;
    QPushButton *sbAlterar = nullptr;

    platform::DBGrid *DBGrid1 = nullptr;
    QMenu *PopupMenu1 = nullptr;
    QAction *ExcluirItem1 = nullptr;    // "Excluir Item"
    QAction *LanarcomoTroca1 = nullptr; // "Lançar como Troca"

    // Footer.
    QLabel *lblQtItens = nullptr;
    QLabel *lblQtPecas = nullptr;
    QLabel *lblVlBruto = nullptr;
    QLabel *lblVlDesc = nullptr;
    QLabel *lblMiudeza = nullptr;
    QLabel *lblCorrentes = nullptr;
    QLabel *lblTotal = nullptr;

    QTimer *Timer1 = nullptr;   // presets the payment option of a reopened quote
    QTimer *tmOferta = nullptr; // blinks "PRODUTO EM OFERTA"

    platform::Query *tblPedido = nullptr;      // the quote's header, held in edit
    platform::Query *qryItensPedido = nullptr; // its lines, following tblPedido
    platform::Query *qryTotal = nullptr;
    platform::Query *qryMiudeza = nullptr;
    platform::Query *qryCorrente = nullptr;
    platform::Query *qryCount = nullptr;
    platform::Query *qryCliente = nullptr;
    platform::Query *qryFuncionario = nullptr;
    platform::Query *qryParametros = nullptr;
    platform::Query *qryProduto = nullptr;

    // The state the searches and the tests read.
    qint64 QuoteNumber() const { return m_numped; }
    qint64 QuoteCustomerCode() const { return m_codCli; }
    QString QuoteSalespersonCode() const { return m_codVendedor; }
    bool QuoteWholesale() const { return m_mode == quotes::SaleMode::Atacado; }
    bool QuoteReopened() const { return m_reopened; }
    QString QuoteLineBeingChanged() const { return m_codItem; }

    void sbNovoClick();
    void sbSalvarClick();
    void sbCancelarClick();
    void sbPesquisarClick();
    void sbSairClick();
    void Timer1Timer();

    // Customer and salesperson.
    void LookUpCustomer();
    void LookUpSalesperson();
    // The quote search's pick: the quote comes back to be changed.
    bool reloadQuote(const QVariant &numped);

    // Line entry.
    void LookUpProduct();
    void edtCodProdChange();
    void edtBarrasKeyDown();
    void edtQtEnter();
    void edtQtExit();
    void edtIndiceGrExit();
    void edtDescExit();
    void RadioGroup1Click();
    void rgBrutoChange();
    void RecalculateLine();
    void tmOfertaTimer();
    void sbInserirClick();
    void DBGrid1DblClick();
    void sbAlterarClick();
    void ExcluirItem1Click();
    void LanarcomoTroca1Click();
    void DBGrid1CellClick();

protected:
    void FormKeyDown(QKeyEvent *event) override;
    void FormClose() override;
    bool previewKey(QWidget *receiver, QKeyEvent *event) override;

private:
    void createDatasets();
    void createControls();
    void createLineEntry();
    void layOut();
    void connectHandlers();
    void connectLineEntry();
    void FormCreate();

    enum class State { Idle, New, Reopened };
    void setState(State state);
    void setHeaderEnabled(bool on);
    void resetEntry();
    void reopenParameters();
    QString parameter(const char *name) const;
    bool administrator() const;

    // The lines, their totals and sums, for the quote on screen.
    void openLines(const QString &form);
    void reopenTotals();
    void closeTotals();
    void showTotals();
    platform::Money total(const char *field) const;
    void customerCodeFollowsLines();

    // Customer figures.
    void readCustomer(const QVariant &codcli);
    bool haveCustomer() const;
    platform::Money openTitles(qint64 codcli) const;
    bool released(qint64 codcli) const;
    bool CheckQuoteCredit();
    // The customer search's pick: the screen's look-up, then the search's own
    // check of titles past due of any species.
    void customerPicked();

    // The product of the entry row.
    void openProduct(const char *sql, const QString &value);
    bool haveProduct() const;
    QString product(const char *field) const;
    quotes::Product pricedProduct() const;
    platform::Money goldValue() const;
    QString preset() const;
    void applyProposal();
    void checkDiscount();
    void showPhoto(const QString &reference);
    void startOffer();

    // Writing: the header and its pending lines in one transaction, with
    // the header's totals over the lines as they then are (a reopened quote
    // is saved: its header says what its lines say whenever a line is
    // written, whether or not its Save follows). False, with nothing
    // written, when refused; the lines are then read again as stored.
    enum class Totals { OnInsert, OnChange };
    bool postLines(Totals totals);
    bool writeTotals(Totals totals);
    bool writeSave();
    bool writeSaveOnce();
    bool deleteQuote();
    // Back to idle after a Save refused for a quote closed elsewhere.
    void leaveClosedQuote();
    void printQuote();
    void endLineChange();
    // A number typed into a field: thousands dots and the decimal comma; empty
    // reads 0 and text that is no number stops the command with its box. The
    // quantity alone reads such text as 0.
    static platform::Money typedNumber(const QLineEdit *edit);
    static platform::Money typedQuantity(const QLineEdit *edit);
    // The line's typed figures each within its field's rule (no sign, no more
    // decimals than kept); otherwise a box says why and nothing is written.
    bool lineFiguresAccepted();

    State m_state = State::Idle;
    qint64 m_numped = 0;
    // The order in hand was a saved one when it was taken.
    bool m_openedSaved = false;
    // It was already billed and split when it was taken: only its Save's
    // refusal tells it cannot be changed.
    bool m_closedWhenRead = false;
    // The order in hand deleted, cancelled, or billed and split at another
    // workstation since it was taken: said so, and the window is left with no
    // order in hand.
    bool leftWhenLost();
    qint64 m_codCli = 0;
    QString m_codVendedor = QStringLiteral("0");
    quotes::SaleMode m_mode = quotes::SaleMode::Folheado;
    bool m_reopened = false;
    bool m_titlesRead = false;
    platform::Money m_overdue; // the customer's titles past due, as the lookup read them
    QString m_codItem;
    QString m_linesForm = QStringLiteral("N"); // the description's prefix: 'S', 'K' or plain
    QString m_refusal;
    QList<QWidget *> m_headerFields;
    QList<QWidget *> m_painted;
};
