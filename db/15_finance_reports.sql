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
-- before a period. These indexes hold every column those sums read (the date,
-- the keys they check, the bank, the species and the amount), so the sums
-- read the index alone and never the titles' rows.
create index if not exists ix_contasreceber_quitacao
    on contasreceber (dtquitacao, codconta, codcli, codfunc, codbanco, moeda, vlliq);
create index if not exists ix_contaspagar_pagamento
    on contaspagar (dtpagamento, quitado, codfornec, codfunc, codcli, codbanco, vlpago);
-- The same sums narrowed to one bank or cash box.
create index if not exists ix_contasreceber_banco_quitacao
    on contasreceber (codbanco, dtquitacao, codconta, codcli, codfunc, vlliq);
create index if not exists ix_contaspagar_banco_pagamento
    on contaspagar (codbanco, dtpagamento, quitado, codfornec, codfunc, codcli, vlpago);
-- The cash report narrowed to one accounting account.
create index if not exists ix_contaspagar_contan4 on contaspagar (CodContaN4, dtpagamento);
create index if not exists ix_contasreceber_contan4 on contasreceber (CodContaN4, dtquitacao);
-- The cash flow and the open titles read what is still open by due date.
create index if not exists ix_contaspagar_aberto on contaspagar (dtpagamento, dtvencimento);
create index if not exists ix_contasreceber_aberto on contasreceber (dtquitacao, dtvencimento);
-- The cash book sums the cheques of the deposits by deposit.
create index if not exists ix_depositoitens_valor on depositoitens (CodDeposito, Valor);
