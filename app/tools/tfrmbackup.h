#pragma once

#include "app/tfrmmodelo.h"

class QLabel;
class QPushButton;

// The backup: a consistent copy of the database and the stored pictures and
// documents in the folder of the day. It runs only on the machine of the
// database server, and says so when any part of the copy failed.
class TfrmBackup : public TfrmModelo
{
    Q_OBJECT

public:
    explicit TfrmBackup(QWidget *owner = nullptr);

    QPushButton *SpeedButton6 = nullptr; // Sair
    QPushButton *Button2 = nullptr;      // Backup
    QLabel *lblProgresso = nullptr;      // how much of the database is copied
    platform::Query *qryTables = nullptr;

    void Button2Click();
    void SpeedButton6Click();

private:
    void createControls();
    void layOut();
    void connectHandlers();
};
