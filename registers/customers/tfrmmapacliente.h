#pragma once

#include "app/handoffs.h"
#include "app/tfrmmodelo.h"
#include "platform/data/query.h"

class QLineEdit;
class QPushButton;

// The route from the company to the customer on the register's screen, shown
// by the map service in the desktop's browser.
class TfrmMapaCliente : public TfrmModelo, public platform::Takes<RouteDestination>
{
    Q_OBJECT

public:
    explicit TfrmMapaCliente(QWidget *owner = nullptr);
    void prepare(const RouteDestination &route) override;

    QLineEdit *edtOrigem = nullptr;
    QLineEdit *edtDestino = nullptr;
    QPushButton *btnAlterar = nullptr;
    QPushButton *btnSair = nullptr;
    platform::Query *qryEmpresa = nullptr;

    // Where the page is written: Mapa.html in the program's folder.
    static QString pagePath();

    void btnAlterarClick();
    void btnSairClick();

private:
    void FormCreate();

    QVariant m_destination; // the customer's address as the register shows it
};
