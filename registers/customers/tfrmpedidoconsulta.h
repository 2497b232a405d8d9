#pragma once

#include "app/handoffs.h"
#include "app/tfrmmodelo.h"
#include "platform/data/datasetmodel.h"
#include "platform/data/query.h"

class QLabel;
class QPushButton;

// One sales order of a receivable title, header and lines, as the customer
// register's credit analysis shows it. The two windows differ only in their
// captions and in how they are left.
class PedidoConsultaBase : public TfrmModelo, public platform::Takes<OrderOfTitle>
{
    Q_OBJECT

public:
    QLabel *lblNumped = nullptr;
    QLabel *lblDtPedido = nullptr;
    QLabel *lblDtFatura = nullptr;
    QLabel *lblCliente = nullptr;
    QLabel *lblValor = nullptr;
    QPushButton *btnSair = nullptr;
    platform::DBGrid *DBGrid1 = nullptr;
    platform::Query *qryItens = nullptr;
    platform::Query *qryPedido = nullptr;

    void btnSairClick();
    void prepare(const OrderOfTitle &order) override;

protected:
    struct Captions
    {
        QStringList header;
        QStringList grid;
        QString exit;
    };
    PedidoConsultaBase(QWidget *owner, const Captions &captions);

private:
    void FormCreate();

    QVariant m_order; // the title's order number
};

// Opened from the settled titles.
class TfrmPedidoConsulta : public PedidoConsultaBase
{
    Q_OBJECT

public:
    explicit TfrmPedidoConsulta(QWidget *owner = nullptr);
};

// Opened from the open titles; Esc leaves it.
class TfrmPedidoConsulta2 : public PedidoConsultaBase
{
    Q_OBJECT

public:
    explicit TfrmPedidoConsulta2(QWidget *owner = nullptr);

protected:
    void FormKeyDown(QKeyEvent *event) override;
};
