-- The statement of every account sums the balance before the period over
-- every receipt of the history. Led by the employee and the account, this
-- index hands over each registered employee's receipts on each account as
-- one stretch, holding the customer, the settlement date and the amount, so
-- the sums read the index alone and check no title against the registers;
-- the receipts of no registered employee lie between those stretches and
-- are read there, summed per customer from the same entries.
alter table contasreceber
    add index if not exists ix_contasreceber_funcionario_conta
        (codfunc, codconta, codcli, dtquitacao, vlliq);
