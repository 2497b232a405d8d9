#pragma once

#include "app/handoffs.h"
#include "app/tfrmmodelo.h"
#include "platform/data/datasetmodel.h"
#include "platform/data/query.h"
#include "platform/numbers/money.h"

#include <QDate>
#include <QHash>
#include <QList>
#include <QString>
#include <QVariant>

class QAction;
class QCheckBox;
class QComboBox;
class QFrame;
class QSpinBox;
class QLabel;
class QLineEdit;
class QMenu;
class QPlainTextEdit;
class QPushButton;

namespace platform {
class DateEdit;
}

// The workshop's counter screen for service orders: a customer hands in
// pieces to be plated or worked on; each kind of piece is one line, weighed
// on the way in and again on the way out, and priced per gram from the
// product's bath and labour indices and the day's gold value. The order is an
// order row of kind 'S', in the database from New on; its lines are written
// the moment they are inserted, changed or deleted, each time with the
// order's totals in the same transaction. A saved order comes back through
// "Pesquisar" to have its exit weights typed.
class TfrmServicosNQ : public TfrmModelo, public platform::Takes<UnsavedOrderToFinish>
{
    Q_OBJECT

public:
    explicit TfrmServicosNQ(QWidget *owner = nullptr);

    // A new one left before its Save, offered at a login to be finished.
    void prepare(const UnsavedOrderToFinish &order) override;

    // Tool bar.
    QPushButton *sbNovo = nullptr;
    QPushButton *sbSalvar = nullptr;
    QPushButton *sbCancelar = nullptr;
    QPushButton *sbPesquisar = nullptr;
    QPushButton *sbExcluirIten = nullptr;
    QPushButton *AdvGlowButton1 = nullptr; // "IMPRIMIR ETIQUETA"
    QPushButton *AdvGlowButton2 = nullptr; // "CONFIGURAÇÃO"
    QPushButton *sbSair = nullptr;

    // The label printer's settings, kept while the window is open.
    QFrame *Panel3 = nullptr; // "CONFIGURAÇÕES"
    QComboBox *cbModelo = nullptr;
    QComboBox *cbPorta = nullptr;
    QLineEdit *eCopias = nullptr;
    QLineEdit *eAvanco = nullptr;
    QSpinBox *SpinEdit1 = nullptr; // the print temperature
    QCheckBox *ckMemoria = nullptr;
    QPushButton *btnFecharConfiguracao = nullptr; // "X"

    // The order's header.
    QLineEdit *edtSrvN = nullptr;
    QLineEdit *edtData = nullptr;
    QLineEdit *edtIndice = nullptr;
    QLineEdit *dbedtCodCli = nullptr;
    QLabel *dbtNomeCliente = nullptr;
    QPlainTextEdit *DBMemo1 = nullptr;
    platform::DateEdit *DBPlannerDatePicker1 = nullptr;
    QLabel *Image1 = nullptr;

    // "PADRONIZAÇÃO:" and the line entry.
    QCheckBox *CKouro = nullptr;
    QCheckBox *CKverde = nullptr;
    QCheckBox *CKrose = nullptr;
    QCheckBox *CKprata = nullptr;
    QCheckBox *CKvci = nullptr;
    QCheckBox *CKvsimples = nullptr;
    QLineEdit *edtCodProd = nullptr;
    QLabel *dbtNomeProd = nullptr;
    QComboBox *cbxTipoServico = nullptr;
    QLineEdit *edtObs = nullptr;
    QLineEdit *edtKgEntrada = nullptr;
    QLineEdit *edtKgSaida = nullptr;
    QLineEdit *edtBanho = nullptr;
    QLineEdit *edtMObra = nullptr;
    QLineEdit *edtUnGr = nullptr;
    QLineEdit *edtTotal = nullptr;
    QPushButton *sbInserir = nullptr;
    QPushButton *sbAlterar = nullptr;

    platform::DBGrid *DBGrid1 = nullptr;
    QMenu *PopupMenu1 = nullptr;
    QAction *ExcluirItem1 = nullptr;    // "Excluir Item"
    QAction *LanarcomoTroca1 = nullptr; // "Lançar como Troca"
    QAction *LancarAvaria1 = nullptr;   // "Lançar Avaria": no action

    // Footer.
    QLabel *lblKgEntrada = nullptr;
    QLabel *lblKgSaida = nullptr;
    QLabel *lblBanho = nullptr;
    QLabel *lblMObra = nullptr;
    QLabel *lblTotalAU = nullptr;
    QLabel *lblTotal = nullptr;

    platform::Query *tblPedido = nullptr;      // the order's header, held in edit
    platform::Query *qryItensPedido = nullptr; // its lines, following tblPedido
    platform::Query *qryTotal = nullptr;
    platform::Query *qryOuro = nullptr; // the footer's bath, labour and gold totals
    platform::Query *qryCliente = nullptr;
    platform::Query *qryParametros = nullptr;
    platform::Query *qryProduto = nullptr;

    // The state the searches and the tests read.
    qint64 CurrentServiceOrder() const { return m_numped; }
    bool ServiceOrderReopened() const { return m_reopened; }
    QString LineUnderChange() const { return m_codItem; }

    void sbNovoClick();
    void sbSalvarClick();
    void sbCancelarClick();
    void sbPesquisarClick();
    void sbSairClick();
    void AdvGlowButton1Click(); // one label for each line the grid shows
    void AdvGlowButton2Click(); // shows the label settings

    // The customer field's leave step; the customer search comes back through it.
    void dbedtCodCliExit();
    // The overdue test of a picked customer.
    void checkOverdue();
    void DBPlannerDatePicker1Picked();
    // The order search's pick: the order comes back to be finished.
    bool reloadOrder(const QVariant &numped);

    // Line entry.
    void edtCodProdChange();
    void edtCodProdExit();
    void edtKgEntradaExit();
    void edtKgSaidaExit();
    void edtMObraEnter();
    void edtMObraExit();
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
    void createLabelSettings();
    void connectLabelSettings();
    void FormCreate();

    enum class State { Idle, New, Reopened };
    void setState(State state);
    void setEntryEnabled(bool on);
    void reopenParameters();
    QString parameter(const char *name) const;
    bool administrator() const;

    // The lines, their totals and the footer, for the order on screen.
    void reopenLines();
    void reopenTotals();
    void reopenGold(bool afterSearch);
    void closeTotals();
    void showTotals();
    platform::Money total(const char *field) const;

    // The customer.
    void readCustomer(const QVariant &codcli);
    bool haveCustomer() const;
    platform::Money overdueOf(qint64 codcli) const;
    bool released(qint64 codcli) const;
    bool lineCreditOk();

    // The product and the line's price.
    void openProduct(const QString &reference, bool liveOnly);
    bool haveProduct() const;
    platform::Money productNumber(const char *field) const;
    platform::Money goldValue() const;
    void priceLine();
    void showPhoto(const QString &reference);
    void resetEntry();
    void setFinishes(const QString &flags);
    QString finishFlag(const QCheckBox *box) const;
    void clearFinishes(bool enabled);

    // Writing: the header and its pending lines in one transaction, with the
    // header's totals over the lines as they then are (a reopened order is
    // saved: its header says what its lines say whenever a line is written,
    // whether or not its Save follows). False, with nothing written, when
    // refused.
    enum class Totals { OnInsert, OnChange };
    bool postLines(Totals totals);
    bool writeTotals(Totals totals);
    bool orderStillOpen();
    bool writeSave(QDate forecast);
    void writeProduction();
    void printOrder();
    bool lineMayChange();
    bool deleteOrder();
    void endLineChange();
    void showLineUnderChange();
    void showLineAgainUnderTyping();
    void priceChangedLine();
    QList<QWidget *> lineEntries() const;
    QString entryFigure(QWidget *entry) const;
    bool changedSinceLoaded(QWidget *entry) const;
    static platform::Money typedNumber(const QLineEdit *edit);
    // The line's typed weights and labour index within their rules (no sign,
    // no more decimals than kept); otherwise a box says why.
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
    bool m_reopened = false;
    bool m_goldShown = true; // the footer's gold totals: hidden by a Cancel until the next order
    platform::Money m_overdue; // the customer's titles past due, as the leave step read them
    QString m_codItem;
    // The line's entry row as it was loaded for change (or shown again after
    // a refusal), entry by entry.
    QHash<QWidget *, QString> m_lineAsLoaded;
    QString m_refusal;
    QList<QWidget *> m_entryFields;
};
