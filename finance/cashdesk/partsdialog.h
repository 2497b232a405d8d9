#pragma once

#include "app/tfrmmodelo.h"
#include "platform/numbers/money.h"

class QAction;
class QComboBox;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QVBoxLayout;

namespace finance::cashdesk {
struct ReplaceResult;
}

namespace platform {
class DateEdit;
class DBGrid;
class Query;
} // namespace platform

// The dialogs in which the cashier types the parts that pay an order or
// several titles at once (the checkout split, the reconciliations of pending
// titles, the species exchange of open titles): the parts are kept as work
// rows of one order until "Sair" writes them in place of the titles. What
// they differ in (which species, which checks on a part, whether an excess
// may be added, what closing writes) is left to each window.
class PartsDialog : public TfrmModelo
{
    Q_OBJECT

public:
    QPushButton *SpeedButton1 = nullptr; // "Sair"
    QLabel *lblCliente = nullptr;
    QLabel *lblValor = nullptr;
    QLabel *lblPedido = nullptr;
    QLabel *lblCodCli = nullptr; // only in an order's header

    QLineEdit *edtParcela = nullptr;
    QComboBox *DBLookupComboBox1 = nullptr; // the species
    platform::DateEdit *edtVencimento = nullptr;
    QLineEdit *edtValor = nullptr;
    QLineEdit *edtDocumento = nullptr;
    QLineEdit *edtAutorizacao = nullptr;
    QLineEdit *edtNumCheque = nullptr;
    QLineEdit *edtNumBanco = nullptr;
    QLineEdit *Edit1 = nullptr; // "Histórico Global:", only where the titles get one
    QPushButton *Button1 = nullptr; // "&Adicionar"
    QLabel *lblValorParcelas = nullptr;
    QLabel *lblQtdeParcelas = nullptr;
    QLabel *lblSaldo = nullptr;

    platform::DBGrid *DBGrid1 = nullptr;
    QMenu *PopupMenu1 = nullptr;
    QAction *Excluir1 = nullptr; // "Excluir Lançamento"

    platform::Query *qryParcelas = nullptr;
    platform::Query *qryTotal = nullptr;
    platform::Query *qryMoeda = nullptr;
    platform::Query *qryParametros = nullptr;

    virtual void DBLookupComboBox1MouseActivate(); // the species read again
    virtual void DBLookupComboBox1CloseUp();       // a species chosen
    void edtNumBancoExit();
    void Button1Click();
    void Excluir1Click();
    void SpeedButton1Click();

protected:
    struct Options
    {
        QString caption;
        bool globalHistory = false; // shows the history every new title gets
        bool orderHeader = false;   // an order's header: its customer's code too
        bool colonCaptions = false; // "Nº Cheque:" and "Nº Banco:"
    };
    PartsDialog(QWidget *owner, const Options &options);

    // Shows the titles' customer, value and order and lists the order's parts.
    void start(qint64 numped, qint64 codcli, const QString &cliente, platform::Money value);
    void refresh();
    qint64 numped() const { return m_numped; }
    qint64 codcli() const { return m_codcli; }
    platform::Money value() const { return m_value; }

    // Whether leaving the bank number checks it (else only "&Adicionar" does).
    virtual bool checksBankOnExit() const { return false; }
    // The kinds of species refused for the consumer customer.
    virtual bool refusedForConsumer(const QString &type) const;
    // Checks of a part of the species' `type` before its cheque and excess
    // (telling the user why not).
    virtual bool partAccepted(const QString &, platform::Money) { return true; }
    // Whether a part of `added` may join `rows` parts summing `listed`, the
    // user asked where the window asks.
    virtual bool excessAccepted(int rows, platform::Money listed, platform::Money added) = 0;
    // Whether closing with the parts above the value asks to book the excess
    // as credit (else it writes the parts as they are).
    virtual bool asksCreditOnClose() const { return true; }
    // Writes the parts in place of the titles; true when the dialog may close.
    virtual bool writeParts() = 0;
    // Tells the user what stopped the writing of parts in place of titles;
    // true when the dialog may close.
    bool replaced(const finance::cashdesk::ReplaceResult &result);

    bool eventFilter(QObject *watched, QEvent *event) override;

    QVBoxLayout *m_body = nullptr; // the entry, the totals and the grid, top to bottom

private:
    void createControls(const Options &options);
    void layOut(const Options &options);
    void connectHandlers();
    bool bankKnown() const;
    void refuseUnknownBank();

    qint64 m_numped = 0;
    qint64 m_codcli = 0;
    platform::Money m_value;
    bool m_inExit = false;
};
