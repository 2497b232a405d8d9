-- The finishes a service-order line asks for ('S' ticked, 'N' not); the
-- production floor and the labels read them from the line.
alter table pedidoitens
    add column if not exists CKouro varchar(1) default 'N',
    add column if not exists CKprata varchar(1) default 'N',
    add column if not exists CKvsimples varchar(1) default 'N',
    add column if not exists CKvci varchar(1) default 'N',
    add column if not exists CKverde varchar(1) default 'N',
    add column if not exists CKrose varchar(1) default 'N';

-- The service orders listed by kind and period.
create index if not exists ix_pedido_status_dtpedido on pedido (status, dtpedido);
