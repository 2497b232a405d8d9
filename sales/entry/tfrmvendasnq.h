#pragma once

#include "app/handoffs.h"
#include "app/tfrmmodelo.h"
#include "platform/data/datasetmodel.h"
#include "platform/data/query.h"
#include "platform/data/rowasread.h"
#include "platform/data/statement.h"
#include "platform/numbers/money.h"
#include "sales/entry/orderlinerules.h"

#include <QList>
#include <QString>
#include <QVariant>

#include <functional>
#include <optional>

class QButtonGroup;
class QGroupBox;
class QLabel;
class QLineEdit;
class QMenu;
class QAction;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class TStatusPanels;

// The counter screen on which a seller takes a sales order. The order is in
// the database from New on: its header row is stored at once and each line
// the moment it is typed. Save closes it (totals, sale and visit dates, the
// stock, the pending title of an order already billed); Cancel deletes it and
// leaves a line in log_sistema. A saved order, or one billed but not yet
// split, comes back through "Pesquisar" to be changed and saved again.
class TfrmVendasNQ : public TfrmModelo, public platform::Takes<UnsavedOrderToFinish>
{
    Q_OBJECT

public:
    explicit TfrmVendasNQ(QWidget *owner = nullptr);

    void prepare(const UnsavedOrderToFinish &order) override;

    // Header buttons.
    QPushButton *sbNovo = nullptr;
    QPushButton *sbSalvar = nullptr;
    QPushButton *sbCancelar = nullptr;
    QPushButton *sbPesquisar = nullptr;
    QPushButton *sbExcluirIten = nullptr;
    QPushButton *sbSair = nullptr;
    QPushButton *SpeedButton1 = nullptr; // "Etiqueta", hidden

    // The order's header.
    QLineEdit *edtData = nullptr;
    QLineEdit *edtVdN = nullptr;
    QLineEdit *dbedtCodCli = nullptr;
    QLabel *dbtNomeCliente = nullptr;
    QLineEdit *dbedtCodFun = nullptr;
    QLabel *lbnomefunc = nullptr;
    QLineEdit *edtIndice = nullptr;
    QPlainTextEdit *Memo1 = nullptr;
    QGroupBox *RGComissao = nullptr;
    QButtonGroup *RGComissaoItems = nullptr; // 0 "Sim", 1 "Não"
    QGroupBox *rgBruto = nullptr;
    QGroupBox *RadioGroup1 = nullptr;
    QButtonGroup *RadioGroup1Items = nullptr; // "00%", "10%", "15%", "20%"

    // The customer's figures.
    QGroupBox *GroupBox1 = nullptr;
    QLabel *lblLimCred = nullptr;
    QLabel *lblSaldo = nullptr;
    QLabel *lblTotAberto = nullptr;
    QLabel *lblAtraso = nullptr;
    QLabel *lblCompras = nullptr;

    // Line entry.
    QLineEdit *edtBarras = nullptr;
    QLineEdit *edtCodProd = nullptr;
    QLineEdit *edtQt = nullptr;
    QLineEdit *edtIndiceGr = nullptr;
    QLineEdit *edtUnit = nullptr;
    QLineEdit *edtDesc = nullptr;
    QLineEdit *edtLiquido = nullptr;
    QLineEdit *edtTotal = nullptr;
    QLineEdit *edtUn = nullptr;
    QLabel *dbtNomeProd = nullptr;
    QPushButton *sbInserir = nullptr;
    QPushButton *sbAlterar = nullptr;
    QLabel *Image1 = nullptr;
    QLabel *lbOrigemFt = nullptr;

    platform::DBGrid *DBGrid1 = nullptr;
    QMenu *PopupMenu1 = nullptr;
    QAction *ExcluirItem1 = nullptr;     // "Excluir Item"
    QAction *LanarcomoTroca1 = nullptr;  // "Lançar como Troca"

    // Totals of the lines.
    QLabel *lblQtItens = nullptr;
    QLabel *lblQtPecas = nullptr;
    QLabel *lblVlBruto = nullptr;
    QLabel *lblVlDesc = nullptr;
    QLabel *lblMiudeza = nullptr;
    QLabel *lblCorrentes = nullptr;
    QLabel *lblTotal = nullptr;

    TStatusPanels *StatusBar1 = nullptr;

    platform::Query *tblPedido = nullptr;      // the order's header, held in edit
    platform::Query *qryItensPedido = nullptr; // its lines, following tblPedido
    // The lines' totals, the small pieces' and chains' sums and the number
    // of lines, in one row.
    platform::Query *qryTotal = nullptr;
    platform::Query *qryCliente = nullptr;
    // The customer's titles: open and past due (atraso), open (aberto) and
    // all of them (compras).
    platform::Query *qryTitulos = nullptr;
    platform::Query *qryFuncionario = nullptr;
    platform::Query *qryParametros = nullptr;
    platform::Query *qryEmpresa = nullptr;
    platform::Query *qryProduto = nullptr; // the product of the line being typed
    platform::Query *qryPedido = nullptr;  // the printed order

    // The order in hand (0: none), the customer found and the salesperson.
    qint64 currentOrder() const { return m_numped; }
    qint64 currentCustomer() const { return m_codCli; }
    QString salespersonCode() const { return m_codVendedor; }
    // The line chosen for change ("" while lines are inserted).
    QString lineInChange() const { return m_codItem; }

    void sbNovoClick();
    void dbedtCodCliExit();
    void dbedtCodFunExit();
    void sbSalvarClick();
    void sbCancelarClick();
    void sbPesquisarClick();
    void sbSairClick();
    void Memo1DblClick();
    // The order search's pick: the order comes back into the screen to be
    // changed. False, with the user told why, when it may not.
    // `resumed`: a new order left before its Save, shown as it was being
    // typed rather than as an order reloaded from the search.
    bool reloadOrder(const QVariant &numped, bool resumed = false);

    // Line entry.
    void edtCodProdChange();
    void edtCodProdExit();
    void edtBarrasKeyDown(); // Enter in "BARRAS"
    void RadioGroup1Click();
    void edtQtEnter();
    void edtQtExit();
    void edtDescExit();
    void sbInserirClick();
    void DBGrid1DblClick();
    void sbAlterarClick();
    void ExcluirItem1Click();
    void LanarcomoTroca1Click();
    void RGComissaoClick();
    void DBGrid1DrawColumnCell(); // the highlighted line's photo
    void SpeedButton1Click();     // the large labels of the highlighted line

protected:
    void FormKeyDown(QKeyEvent *event) override;
    void FormClose() override;
    bool previewKey(QWidget *receiver, QKeyEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    enum class Buttons { Opened, New, Saved, Cancelled, Reloaded };

    void createControls();
    void createDatasets();
    void layOut();
    void connectHandlers();
    void FormCreate();

    // A dataset shown by labels read again with new values: the labels go
    // straight to the new row (closed in between, each would be emptied,
    // laid out and drawn for nothing).
    static void reread(platform::Query *query, platform::sql::Binds binds);
    // No picture in Image1; one already empty is not drawn again.
    void clearPicture();
    void setButtons(Buttons state);
    // The line's typed quantity, gold index and discount each within its
    // rule; otherwise the first that is not says why and takes the focus.
    bool lineFiguresAccepted();
    void setEntryEnabled(bool on);
    void resetEntryFields(const QString &quantity, const QString &numbers);
    void showTotals();
    void clearTotals();
    void reopenTotals();
    void closeTotals();
    // The overdue, open and purchases figures and the credit still available.
    void refreshCustomerFigures(qint64 codcli);
    void warnOverdue();
    void openOrder(qint64 numped);
    void reopenParameters();
    QString parameter(const char *name) const;
    void loadLogo();

    // Save's writes, in one transaction: all of them, or none when refused
    // or when the order was closed elsewhere meanwhile.
    enum class SaveOutcome { Saved, Refused, ClosedElsewhere };
    SaveOutcome writeSave();
    // Deletes the order and its lines, with whatever else is to be written in
    // the same transaction; refused for an order billed meanwhile.
    bool deleteOrder(const std::function<void()> &alsoWrite = {});
    void openInstallments();
    void printOrder();

    // Line entry.
    void createLineEntry();
    void connectLineEntry();
    void openProduct(const char *sql, std::initializer_list<std::pair<const char *, QVariant>> binds);
    bool haveProduct() const;
    // The walk-in customer the parameters name is registered.
    bool consumerExists() const;
    QString product(const char *field) const;
    orderlines::PricedProduct pricedProduct() const;
    orderlines::CostRates costRates() const;
    platform::Money goldPrice() const;
    QString paymentPercent() const;
    void applyPriceRule();
    void computeNetAndTotal();
    // The overdue titles and the credit limit, with their releases.
    bool overdueAndCreditAllow(qint64 codcli);
    bool released(qint64 codcli) const;
    void lockOrderHeader();
    QString salespersonType() const;
    void computeProfit();
    // Writes the line changes held in qryItensPedido with the order's header
    // and its totals, in one transaction. False, with nothing written and the
    // lines read again, when refused.
    enum class HeaderTotals { OnInsert, LinesOnly };
    bool postLines(HeaderTotals totals);
    bool writeHeaderTotals(HeaderTotals totals);
    void linesChanged(HeaderTotals totals);
    void endLineChange();
    void showPhoto(const QString &reference);
    void takeSalesperson(qint64 codfunc);

    // The order in hand deleted or cancelled at another workstation since
    // it was taken: said so, and the window is left with no order in hand.
    bool leftWhenLost();
    qint64 m_numped = 0;
    // The order in hand was a saved one when it was taken.
    bool m_openedSaved = false;
    qint64 m_codCli = 0;
    QString m_codVendedor = QStringLiteral("0");
    // The reference field shows what a reload put there, untouched since:
    // leaving it searches no product nobody typed.
    bool m_reloadReference = false;
    bool m_comissao = false;
    QList<QWidget *> m_entryFields;
    QList<QWidget *> m_painted;
    QString m_codItem;
    // The reference whose product this action's look-up read, until the
    // program waits for the clerk again (empty then).
    QString m_productReadNow;
    orderlines::Profit m_profit;
    QString m_refusal; // why the last write of lines was refused
    // The header as the window read it when it was last taken into edit,
    // and the line a change, deletion or exchange acts on as the grid shows
    // it: every write compares them, under the order's lock, with the rows
    // as they now are.
    std::optional<platform::sql::RowAsRead> m_headerShown;
    std::optional<platform::sql::RowAsRead> m_lineShown;
    QString m_lineReference;
    bool m_showAsNow = false; // the refusal was for a change made elsewhere
    void takeLineAsShown();
    QString changedElsewhere() const;
    // After a refusal for a change made elsewhere: the header, the lines
    // and their totals as they now are, the order still in hand.
    void showOrderAsNow();
};
