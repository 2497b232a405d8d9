-- The company's own copy of each bank account's statement, and the movements
-- of money in and out of its own cash boxes and bank accounts; the indexes the
-- cash reports sum and list by.

-- One line typed from a bank's statement: Valor always positive, Tipo 'C'
-- money into the account or 'D' money out. CodExtrato orders the lines of one
-- day as they were typed.
create table if not exists extratobancario (
    CodExtrato int not null auto_increment,
    CodBanco int,
    DtMov date,
    Historico varchar(200),
    Valor double,
    Tipo varchar(1),
    CodUsuario int,
    Usuario varchar(20),
    DtLancamento date,
    HrLancamento time,
    primary key (CodExtrato),
    -- an account's lines of a period and its sums before it, by type
    key ix_extratobancario_banco (CodBanco, DtMov, Tipo, Valor)
) engine=InnoDB;

-- One movement of money in (DebCred 'C') or out ('D') of one own cash box or
-- bank account (CodBanco); only ever added. A deposit or a transfer writes
-- the credit of the destination and the debit of the origin.
create table if not exists MovCaixa (
    codmov bigint not null auto_increment,
    DtMov date,
    HrMov time,
    Valor double,
    CodConta int,
    CodBanco int,
    DebCred varchar(1),
    CodUsuario int,
    Usuario varchar(20),
    Historico varchar(200),
    primary key (codmov),
    -- the cash book lists and sums them by date, narrowed to one account
    key ix_movcaixa_dtmov (DtMov, DebCred, CodBanco, Valor),
    key ix_movcaixa_codbanco (CodBanco, DtMov, DebCred, Valor)
) engine=InnoDB;

-- The cash book and the cash report sum every payment and every receipt
-- before a period. ix_contasreceber_quitacao and ix_contaspagar_pagamento hold
-- every column those sums read (the date, the keys they check, the bank, the
-- species and the amount), so the sums read the index alone and never the
-- titles' rows; the _banco_ pair does the same for the sums narrowed to one
-- bank or cash box; the CodContaN4 pair narrows the cash report to one
-- accounting account; the _aberto pair gives the cash flow and the open
-- titles what is still open by due date. One statement per table.
alter table contasreceber
    add index if not exists ix_contasreceber_quitacao
        (dtquitacao, codconta, codcli, codfunc, codbanco, moeda, vlliq),
    add index if not exists ix_contasreceber_banco_quitacao
        (codbanco, dtquitacao, codconta, codcli, codfunc, vlliq),
    add index if not exists ix_contasreceber_contan4 (CodContaN4, dtquitacao),
    add index if not exists ix_contasreceber_aberto (dtquitacao, dtvencimento);
alter table contaspagar
    add index if not exists ix_contaspagar_pagamento
        (dtpagamento, quitado, codfornec, codfunc, codcli, codbanco, vlpago),
    add index if not exists ix_contaspagar_banco_pagamento
        (codbanco, dtpagamento, quitado, codfornec, codfunc, codcli, vlpago),
    add index if not exists ix_contaspagar_contan4 (CodContaN4, dtpagamento),
    add index if not exists ix_contaspagar_aberto (dtpagamento, dtvencimento);
-- The cash book sums the cheques of the deposits by deposit.
alter table depositoitens add index if not exists ix_depositoitens_valor (CodDeposito, Valor);
