-- Two columns of the wrong kind. A CFOP's description runs to 500
-- characters, as the official table's longest do. Who confirmed an order's
-- commission is a user code, a number: a value written as text is kept when
-- it is one, and a login name left by hand is turned into that user's code
-- (or emptied, when no user has it) before the column becomes a number.
alter table cadcfop modify Descricao varchar(500);

update pedido
set UsurConf = (select min(cadusuario.codusur) from cadusuario where cadusuario.login = trim(pedido.UsurConf))
where UsurConf is not null
  and trim(UsurConf) not regexp '^[0-9]+$';

update pedido
set UsurConf = trim(UsurConf)
where UsurConf is not null;

alter table pedido modify UsurConf int;
