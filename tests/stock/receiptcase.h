#pragma once

#include "tests/stock/receiptfixture.h"

// A test class of the goods receipt: the shop of receiptfixture seeded before
// each test function, its login cleared after.
class ReceiptCase : public tests::TestCase
{
    Q_OBJECT

protected Q_SLOTS:
    void init()
    {
        tests::TestCase::init();
        receiptfixture::seed();
    }
    void cleanup()
    {
        receiptfixture::clear();
        tests::TestCase::cleanup();
    }
};
