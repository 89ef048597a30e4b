#pragma once
// The station of the sundry sales (company 1) with its supplier, a third product, and two more
// companies of the group: company 2 keeps stock rows of the products, company 3 has none.

#include "oleo_fixture.h"

#include "records/cEmpresa.h"
#include "records/cEntradaProduto.h"
#include "records/cFornecedor.h"

namespace kvt::test {

class EntradaTest : public OleoTest {
protected:
    void SetUp() override
    {
        OleoTest::SetUp();
        for (auto [codigo, nome] : {std::pair{1, "POSTO CENTRAL"}, std::pair{2, "POSTO NORTE"}, std::pair{3, "POSTO SUL"}}) {
            cEmpresa e;
            e.Codigo = codigo;
            e.Nome = QString::fromLatin1(nome);
            ASSERT_TRUE(e.Incluir());
        }
        cFornecedor f;
        f.Empresa = 1;
        f.Codigo = 5;
        f.Nome = QStringLiteral("DISTRIBUIDORA SUL");
        ASSERT_TRUE(f.Incluir());
        cProduto p;
        p.Codigo = 103;
        p.Nome = QStringLiteral("ADITIVO RADIADOR");
        p.CodigoGrupo = 1;
        p.Unidade = QStringLiteral("UN");
        p.PrecoCusto = kvt::Currency(8);
        p.PrecoVenda = kvt::Currency(15);
        ASSERT_TRUE(p.Incluir());
        estoque(1, 103, 50, 40);
        for (int produto : {101, 102, 103}) estoque(2, produto, 30, 30);
    }

    void estoque(int empresa, int produto, int quantidade, int sub1)
    {
        cEstoque e;
        e.Empresa = empresa;
        e.CodigoProduto = produto;
        e.Quantidade = kvt::Currency(quantidade);
        ASSERT_TRUE(e.Incluir());
        cSubEstoque s;
        s.Empresa = empresa;
        s.CodigoProduto = produto;
        s.CodigoTipoSubEstoque = 1;
        s.Quantidade = kvt::Currency(sub1);
        ASSERT_TRUE(s.Incluir());
    }

    // Everything an entry or a transfer moves.
    QStringList estadoEntradas()
    {
        return linhas(QStringLiteral("SELECT Empresa, [Data da Entrada], [Codigo do Produto], [Numero do Documento], [Tipo da Entrada],"
                                     " Quantidade, [Total do Custo], [Preco de Custo] FROM Entrada_Produto ORDER BY 1, 2, 3, 4")) +
               cabecalhos() +
               linhas(QStringLiteral("SELECT Empresa, [Data da Transferencia], [Codigo do Produto2], [Numero do Documento],"
                                     " [Entrou na Empresa], Quantidade FROM Saida_Transferencia_Produto ORDER BY 1, 2, 3, 4")) +
               linhas(QStringLiteral("SELECT Empresa, [Codigo do Produto2], Quantidade FROM Estoque ORDER BY 1, 2")) +
               linhas(QStringLiteral("SELECT Empresa, [Codigo do Produto2], [Codigo do Tipo do SubEstoque], Quantidade FROM SubEstoque"
                                     " ORDER BY 1, 2, 3")) +
               linhas(QStringLiteral("SELECT Codigo, [Preco de Custo] FROM Produto ORDER BY 1"));
    }
    QStringList cabecalhos()
    {
        return linhas(QStringLiteral("SELECT [Numero do Documento], [Data da Entrada], [Codigo do Fornecedor], [Tipo da Entrada],"
                                     " [Total dos Produtos], [Total da Nota] FROM EntradaProdutoCabecalho ORDER BY 1, 2"));
    }
    QString quantidade(int empresa, int produto, bool sub = false)
    {
        const QString sql = sub ? QStringLiteral("SELECT Quantidade FROM SubEstoque WHERE Empresa = %1 AND [Codigo do Produto2] = %2"
                                                 " AND [Codigo do Tipo do SubEstoque] = 1")
                                : QStringLiteral("SELECT Quantidade FROM Estoque WHERE Empresa = %1 AND [Codigo do Produto2] = %2");
        const QStringList l = linhas(sql.arg(empresa).arg(produto));
        return l.isEmpty() ? QStringLiteral("none") : l.first();
    }
};

}  // namespace kvt::test
