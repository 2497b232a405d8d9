#pragma once

#include "app/handoffs.h"
#include "app/tfrmmodelo.h"
#include "platform/windowregistry.h"

class QLabel;
class QLineEdit;
class QPushButton;

// Receives part of one open title: the title is settled at the amount
// received and the rest is issued again as a new open title.
class TfrmQuitarParcial : public TfrmModelo, public platform::Takes<TitleToReceive>
{
    Q_OBJECT

public:
    explicit TfrmQuitarParcial(QWidget *owner = nullptr);
    void prepare(const TitleToReceive &title) override;

    QPushButton *btnSair = nullptr;
    QLabel *lblCliente = nullptr;
    QLabel *lblVencimento = nullptr;
    QLabel *lblValor = nullptr;
    QLabel *lblMoeda = nullptr;
    QLineEdit *Edit1 = nullptr; // "Valor Recebido:"
    QLineEdit *Edit2 = nullptr; // the balance, read only
    QLabel *lblDtVencimento = nullptr;
    QPushButton *btnProcessar = nullptr;

    void Edit1Exit();
    void btnProcessarClick();
    void btnSairClick();

private:
    platform::Money received() const;

    TitleToReceive m_title;
};
