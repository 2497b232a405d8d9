#pragma once

#include "platform/numbers/money.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QVariant>

#include <functional>

// What the payables windows hand to the dialogs they open
// (platform::OpenWindowWith and platform::Takes).

// A leaf of an own cheque book filled in for the payable being typed: written
// by the register's Save together with the payable, never before.
struct OwnChequeLeaf
{
    qint64 codcheque = 0;
    QDate dtpagamento;     // the payable's due date
    QDate dtemissaocheque; // the day the cheque was filled in
    platform::Money valor;
    QString historico;
    QString favorecido;
};

// The payables register, to its own cheques list (TfrmCHDisponiveis) and from
// there to the cheque launch (TfrmLancContasPagar): what the register shows,
// where the launched leaf goes, and its Save.
struct OwnChequePayment
{
    QString dtvencimento; // the texts of the register's fields
    QString historico;
    QString valor;
    QString fornecedor;
    std::function<void(const OwnChequeLeaf &)> launch;
    // The leaf launched for the payable and not yet written, 0 while none:
    // it is no longer offered.
    std::function<qint64()> launchedLeaf;
    std::function<void()> save;
};

// One leaf to launch (TfrmLancContasPagar).
struct OwnChequeLaunch
{
    qint64 codcheque = 0;
    OwnChequePayment payment;
};

// The title being settled in the settlement window (TfrmBaixaDeTituloAPagar).
struct PayableInSettlement
{
    qint64 coddebito = 0;
    qint64 codfornec = 0;
    QString fornecedor;
    QDate dtvencimento;
    platform::Money valor;
    platform::Money juros;
    platform::Money desconto;
    platform::Money vlpago;
};

// A cheque payment processed for the title: what it pays (its lines less the
// credit, the title's amount due as the payment was built), and the hand-over
// of its cheques, given the amount the settlement books as paid, which must
// be that one.
struct ProcessedChequePayment
{
    platform::Money pays;
    std::function<void(platform::Money settles)> handOver;
};

// The cheque payment of the title being settled (TfrmChequePagamento): it
// enables the window's Salvar and presses it with the hand-over of the
// cheques, which the window's Salvar writes in the transaction that settles
// the title, so that the cheques go to the supplier only with a settled title.
// A hand-over that refuses, and a title settled, gone or changed at another
// workstation since the window read it, throw finance::SettlementRefused with
// both undone. Otherwise the window has told the clerk how its Save ended:
// settled; given up at its question; or a field of its own to mend, its
// Salvar then writing the settlement and the payment together, as long as
// the title still pays what the payment pays (else the payment is given up).
struct ChequePaymentOfTitle
{
    PayableInSettlement title;
    std::function<void(bool)> enableSave;
    std::function<void(ProcessedChequePayment)> pressSave;
    std::function<void()> refreshList;
    // The title was settled or changed by other means meanwhile: the payment
    // as built is given up, and the window shows the title as it now is.
    std::function<void()> leaveTitle;
};

// The partial payment of the list's current title (TfrmBaixaContasPagarParcial).
struct PartialPaymentOfTitle
{
    qint64 coddebito = 0;
    qint64 codfornec = 0;
    std::function<void()> refreshList;
};

// The titles selected in the settlement list, all of one supplier, paid
// together with cheques (TfrmPagamentoTitulos).
struct ChequePaymentOfTitles
{
    QList<qint64> coddebitos;
    qint64 codfornec = 0;
    PayableInSettlement title; // the settlement window's title
    std::function<void()> refreshList;
};
