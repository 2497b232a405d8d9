-- Whether a movement moved the physical stock (and, on a receipt's lines,
-- the fiscal one): a product not for resale keeps its stock through sales,
-- receipts, returns, "notas a negociar" and used goods, though their rows
-- and lines are written, and its flag (cadprod.revenda) may change later.
-- Each such row or line says what its step did, 'S' moved or 'N' not, so
-- that giving it back and the rebuilds from the documents count what really
-- moved, whatever the flag says now. A row a workstation still running a
-- build of this program made before this change writes has none: it is
-- judged by the flag as it stands.
alter table extratoitens add column if not exists MovEstoque char(1) null;
alter table nfentradasitens add column if not exists MovEstoque char(1) null;
alter table nfsaidasitens add column if not exists MovEstoque char(1) null;
alter table pedidousadoitens add column if not exists MovEstoque char(1) null;

-- What was written before: the flag as it stands now is all that is known
-- of it, and from now on a change of the flag leaves it so. The counts'
-- rows moved every product.
update extratoitens
join cadprod on cadprod.codprod = extratoitens.codprod
set extratoitens.MovEstoque = if(extratoitens.tipo in ('EI', 'SI') or cadprod.revenda = 'S', 'S', 'N')
where extratoitens.MovEstoque is null;

update nfentradasitens
join nfentradas on nfentradas.numtransent = nfentradasitens.numtransent
join cadprod on cadprod.codprod = nfentradasitens.codprod
set nfentradasitens.MovEstoque = if(cadprod.revenda = 'S', 'S', 'N')
where nfentradasitens.MovEstoque is null
  and nfentradas.dtatualizacao is not null;

update nfsaidasitens
join nfsaidas on nfsaidas.numtranssaida = nfsaidasitens.numtranssaida
join cadprod on cadprod.codprod = nfsaidasitens.codprod
set nfsaidasitens.MovEstoque = if(cadprod.revenda = 'S', 'S', 'N')
where nfsaidasitens.MovEstoque is null
  and nfsaidas.EstoqueFisico = 'S';

update pedidousadoitens
join pedidotroca on pedidotroca.NumPedUsado = pedidousadoitens.NumPedUsado
join cadprod on cadprod.codprod = pedidousadoitens.CodProd
set pedidousadoitens.MovEstoque = if(cadprod.revenda = 'S', 'S', 'N')
where pedidousadoitens.MovEstoque is null
  and pedidotroca.dtprocessamento is not null;
