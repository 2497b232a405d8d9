#pragma once

#include "app/tfrmmodelo.h"

class QAction;
class QComboBox;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;

namespace platform {
class DateEdit;
class DBGrid;
class Query;
} // namespace platform

// A window in which the parts that pay an order are typed as work rows of
// cadformapag (tipo 1): the order's installments dialog and the cash desk's
// split dialogs. The species box, the card's and cheque's fields, the parts'
// grid with its deletion and the totals under it behave alike in all of them;
// each window creates them where its own tab order puts them, lays them out
// and adds what is its own.
class PaymentPartsWindow : public TfrmModelo
{
    Q_OBJECT

public:
    QPushButton *SpeedButton1 = nullptr; // "Sair"

    QLineEdit *edtParcela = nullptr;
    QComboBox *DBLookupComboBox1 = nullptr; // the species
    platform::DateEdit *edtVencimento = nullptr;
    QLineEdit *edtValor = nullptr;
    QLineEdit *edtDocumento = nullptr;
    QLineEdit *edtAutorizacao = nullptr;
    QLineEdit *edtNumCheque = nullptr;
    QLineEdit *edtNumBanco = nullptr;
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
    void Excluir1Click();

protected:
    explicit PaymentPartsWindow(QWidget *owner);

    // The datasets: the order's parts (:numped) by due date, their totals
    // (quantidade, soma and saldo, what :valor leaves after the parts), the
    // species the box lists and the parameters the window reads ("a, b"; at
    // least CodCliConsumidor): the whole row is over a hundred columns, read
    // at every species picked.
    void createDatasets(const char *species, const char *parameters = "CodCliConsumidor");
    // An entry field named as the screen names it.
    QLineEdit *partEdit(const char *name, const QString &start = {});
    // The species box.
    void createSpeciesBox();
    // The card's document and authorization, the cheque's number and bank,
    // each "0" until a species of theirs opens them.
    void createDocumentFields();
    // The totals' labels and the parts' grid with its menu.
    void createPartsList();
    // The deletion, the grid's menu and the species box.
    void connectParts();

    // The order whose parts these are and its customer.
    virtual qint64 numped() const = 0;
    virtual qint64 codcli() const = 0;
    // Lists the order's parts and their totals again.
    virtual void refresh() = 0;
    // The kinds of species refused for the consumer customer (those on account).
    virtual bool refusedForConsumer(const QString &type) const;

    bool eventFilter(QObject *watched, QEvent *event) override;
};
