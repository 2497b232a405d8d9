-- The statement of every account sums the balance before the period over
-- every receipt of the history. Led by the employee and the account, this
-- index hands those receipts over in the order of their sums per employee
-- and account, holding the customer, the settlement date and the amount, so
-- the sums read the index alone and are grouped as it is read; the receipts
-- of no registered employee are reached by their employee code and summed
-- per customer from the same entries.
alter table contasreceber
    add index if not exists ix_contasreceber_funcionario_conta
        (codfunc, codconta, codcli, dtquitacao, vlliq);
