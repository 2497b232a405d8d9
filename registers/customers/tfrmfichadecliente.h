/*
 * Declares the window for one customer's card, which reaches it as a CustomerCard through
 * prepare(). Controls and queries are public pointers that start null, while the customer value
 * and the next visit stay private; other code reads the visit through nextVisitDate() and has no
 * setter for it.
 */
#pragma once

#include "app/handoffs.h"
#include "app/tfrmmodelo.h"
#include "platform/dateedit.h"
#include "platform/data/datasetmodel.h"
#include "platform/data/query.h"

#include <QDate>

// Only pointers to these classes appear below, so their full headers are needed just where the
// members are used.
class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;

// The record card of the customer on the register's screen: the items the
// customer bought, the next visit and a printed card.
class TfrmFichaDeCliente : public TfrmModelo, public platform::Takes<CustomerCard>
{
    Q_OBJECT

public:
    explicit TfrmFichaDeCliente(QWidget *owner = nullptr);
    void prepare(const CustomerCard &card) override;

    QCheckBox *CheckBox1 = nullptr;
    platform::DateEdit *d1 = nullptr;
    platform::DateEdit *d2 = nullptr;
    QPushButton *btnImprimir = nullptr;
    QPushButton *btnPesquisar = nullptr;
    QPushButton *btnSair = nullptr;
    QLabel *lblCliente = nullptr;
    QLabel *lblEndereco = nullptr;
    QLabel *lblCidade = nullptr;
    QLabel *lblCep = nullptr;
    QLabel *lblUf = nullptr;
    QLabel *lblFone = nullptr;
    QLabel *DtProxVisita = nullptr;
    QLabel *lblTotal = nullptr;
    QLabel *Image1 = nullptr;
    platform::DBGrid *DBGrid1 = nullptr;

    platform::Query *qryCliente = nullptr;
    platform::Query *qryGrid = nullptr;
    platform::Query *qryVlTotalPeriodo = nullptr;
    platform::Query *qryParametros = nullptr;

    // Hands out a copy; a default QDate is invalid, so callers should test isValid() before they
    // use it.
    QDate nextVisitDate() const { return m_nextVisit; }

    void CheckBox1Click();
    void btnPesquisarClick();
    void btnImprimirClick();
    // The picture of the grid's selected row.
    void DBGrid1DrawColumnCell();
    void btnSairClick();

protected:
    void FormKeyDown(QKeyEvent *event) override;

private:
    void createControls();
    void layoutControls();
    void connectControls();
    void FormCreate();
    void loadGrid(bool period);

    QVariant m_customer;
    QDate m_nextVisit;
};
