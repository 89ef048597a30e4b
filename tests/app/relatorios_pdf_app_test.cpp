// The printed pages of the reports, from the program's start on the demo installation: each report
// is chosen from the Relatórios menu, filled as the clerk does and printed (F6, the focus still in
// its last field) on the PDF printer; its pages, read back from the PDF, are compared with a golden
// file, and no word of a page may stand over another. The reports that sum the demo's rows print
// the sums taken here from the demo's tables, none of them zero. KAVETRA_PDF_PAGINAS=<folder> keeps
// the PDFs there, to be looked at.

#include "instalacao_demo.h"
#include "platform/currency.h"
#include "platform/db/conexao.h"
#include "platform/format.h"
#include "platform/ui.h"
#include "shell/kvt_variaveis_globais.h"
#include "shell/menu_personalizado.h"
#include "support/golden.h"
#include "support/paginas_pdf.h"
#include "support/respostas_relatorio.h"
#include "support/screen_driver.h"
#include "support/scripted_ui.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <gtest/gtest.h>
#include <map>
#include <string>
#include <vector>

using namespace kvt::test;

namespace {

// What the clerk does on the report screen before F6.
struct Passo {
    enum Tipo { Troca, Escolhe, Primeiro, Marca } tipo;   // Primeiro: the list's first item
    const char* campo;
    const char* texto = "";
};

struct RelatorioPdf {
    const char* menu;    // the item of the Relatórios menu
    const char* tela;    // the screen it opens
    std::vector<Passo> passos;
    enum Impressao {
        Direta,     // straight to the program's printer
        Escolha,    // the printer choice (kept as it stands)
        Roteiro,    // the printer choice, then the preview of the script, which prints it
    } impressao;
    const char* golden;
    const char* confirma = nullptr;   // the screen's question once the printer is chosen, answered OK
};

// A figure the report sums from the demo's rows: the demo's own sum (the demo is dated 15/06/2024),
// as the page prints it.
struct Soma {
    const char* sql;
    const char* formato;
};

void PrintTo(const RelatorioPdf& r, std::ostream* os) { *os << r.tela; }

// The figures each report must print (by its golden's name).
const std::map<std::string, std::vector<Soma>> kSomas = {
    // The station's stock of the first day, what came in that day (the manager's loss of a few
    // litres is on the golden page).
    {"medida_tanques",
     {{"SELECT SUM(Quantidade) FROM MedicaoCombustivel WHERE Empresa = 1 AND Data = '2024-06-13'", "###,##0"},
      {"SELECT SUM(Quantidade) FROM Entrada_Combustivel WHERE Empresa = 1 AND Data = '2024-06-13'", "###,##0"}}},
    // Litres and value (discounts off) of the fuel coupons of last month and the week.
    {"vendas_cupom",
     {{"SELECT SUM(Quantidade) FROM Movimento_Cupom_Fiscal WHERE Empresa = 1 AND Data BETWEEN '2024-05-01' AND '2024-06-15'"
       " AND [Cupom Cancelado] = 0 AND [Item Cancelado] = 0 AND [Codigo do Grupo] = 4",
       "###,##0.00"},
      {"SELECT SUM([Valor Total] - [Valor do Desconto]) FROM Movimento_Cupom_Fiscal WHERE Empresa = 1 AND Data BETWEEN '2024-05-01' AND '2024-06-15'"
       " AND [Cupom Cancelado] = 0 AND [Item Cancelado] = 0 AND [Codigo do Grupo] = 4",
       "###,##0.00"}}},
    // The alcohol delivered to the first station from May to today.
    {"entrada_combustiveis",
     {{"SELECT SUM(Quantidade) FROM Entrada_Combustivel WHERE Empresa = 1 AND Data BETWEEN '2024-05-01' AND '2024-06-15'"
       " AND [Tipo de Combustivel] = 'A '",
       "###,##0.0"}}},
    // Yesterday's first period of island 1: its nozzles' litres.
    {"movimento_bombas",
     {{"SELECT SUM([Quantidade da Saida]) FROM Movimento_Bomba WHERE Empresa = 1 AND Data = '2024-06-14' AND Periodo = 1"
       " AND [Numero da Ilha] = 1",
       "###,##0.0"}}},
    // The stock the analysis leaves to the gasoline and the alcohol is the live stock of each.
    {"analise_movimentacao_estoque",
     {{"SELECT Quantidade FROM Estoque WHERE Empresa = 1 AND [Codigo do Produto2] = 5", "###,##0"},
      {"SELECT Quantidade FROM Estoque WHERE Empresa = 1 AND [Codigo do Produto2] = 1", "###,##0"}}},
    // The card of the additive gasoline ends at its live stock.
    {"movimentacao_estoque_cupom", {{"SELECT Quantidade FROM Estoque WHERE Empresa = 1 AND [Codigo do Produto2] = 6", "########0.00"}}},
    // The product entries of the first station from May to today (invoices 1001 and 1002 among them).
    {"entradas_produtos",
     {{"SELECT SUM(Quantidade) FROM Entrada_Produto WHERE Empresa = 1 AND [Data da Entrada] BETWEEN '2024-05-01' AND '2024-06-15'",
       "###,##0.00"},
      {"SELECT SUM([Total do Custo]) FROM Entrada_Produto WHERE Empresa = 1 AND [Data da Entrada] BETWEEN '2024-05-01' AND '2024-06-15'",
       "###,##0.00"}}},
    // The litres the first station's pumps sold over the month, the calibrations out (not the transfer).
    {"analise_movimentacao_postos",
     {{"SELECT (SELECT SUM([Quantidade da Saida]) FROM Movimento_Bomba WHERE Empresa = 1 AND Data BETWEEN '2024-05-15' AND '2024-06-14')"
       " - (SELECT COALESCE(SUM(Quantidade), 0) FROM Movimento_Afericao WHERE Empresa = 1 AND Data BETWEEN '2024-05-15' AND '2024-06-14'"
       " AND Transferencia = 0)",
       "###,##0.0"}}},
    // May's litres of the first nozzle, between its first and its last reading of the month.
    {"demonstracao_encerrantes",
     {{"SELECT SUM([Quantidade da Saida]) FROM Movimento_Bomba WHERE Empresa = 1 AND [Codigo da Bomba] = 1"
       " AND Data BETWEEN '2024-05-01' AND '2024-05-31'",
       "###,##0.00"}}},
    // The other income of the group (account 6).
    {"balanco",
     {{"SELECT SUM(Valor_Pagamento) FROM Baixa_Pagar WHERE Codigo_Conta = 6 AND Data_Pagamento BETWEEN '2024-05-15' AND '2024-06-14'",
       "###,##0.00"}}},
    // The open card receivables of the group; the gasoline in the first station's tanks this
    // morning at its nozzles' price.
    {"analise_geral_postos",
     {{"SELECT SUM(Valor) FROM Movimento_Cartao_Credito WHERE COALESCE(Baixado, 0) = 0", "###,##0.00"},
      {"SELECT ROUND(SUM(m.Quantidade) * (SELECT [Preco de Venda] FROM Bomba WHERE Empresa = 1 AND [Tipo de Combustivel] = 'G '"
       " ORDER BY Codigo LIMIT 1), 2) FROM MedicaoCombustivelLMC m WHERE m.Empresa = 1 AND m.[Tipo de Combustivel] = 'G '"
       " AND m.Data = '2024-06-15'",
       "###,##0.00"}}},
};

const RelatorioPdf kRelatorios[] = {
    {"Recibo de Funcionário", "emissao_recibo",
     {{Passo::Troca, "txt_valor", "1234,56"},
      {Passo::Escolhe, "dtcboFuncionario", "JOAO BATISTA MOREIRA"},
      {Passo::Troca, "txt_proveniente", "ADIANTAMENTO DE SALARIO"}},
     RelatorioPdf::Escolha, "recibo_funcionario"},
    {"Contas à Pagar Especial", "lst_contas_pagar2", {}, RelatorioPdf::Escolha, "contas_pagar2"},
    {"Contas à Pagar Especial (Epson)", "lst_contas_pagar_especial", {}, RelatorioPdf::Roteiro, "contas_pagar_epson"},
    {"Análise da Movimentação do Estoque", "EmissaoAnaliseMovEstoque",
     {{Passo::Troca, "msk_data_i", "01/05/2024"}, {Passo::Troca, "msk_data_f", "15/06/2024"}}, RelatorioPdf::Roteiro,
     "analise_movimentacao_estoque"},
    {"Auditoria", "lst_auditoria", {}, RelatorioPdf::Roteiro, "auditoria"},
    {"Baixa dos Vencimentos", "lst_baixa_pagar", {}, RelatorioPdf::Roteiro, "baixa_vencimentos"},
    {"Baixas de Contas à Pagar por Fornecedor", "lst_baixa_contas_a_pagar_fornecedor", {}, RelatorioPdf::Roteiro, "baixas_pagar_fornecedor"},
    {"Contas à Pagar", "lst_contas_pagar", {}, RelatorioPdf::Roteiro, "contas_pagar"},
    {"Contas à Pagar (Conferência)", "emissao_conta_pagar_conferencia", {}, RelatorioPdf::Roteiro, "contas_pagar_conferencia"},
    {"Contas à Pagar por Fornecedor", "lst_contas_a_pagar_fornecedor", {}, RelatorioPdf::Roteiro, "contas_pagar_fornecedor"},
    {"Demonstração dos Encerrantes", "lst_demonstracao_encerrante", {}, RelatorioPdf::Roteiro, "demonstracao_encerrantes"},
    {"Emissão dos Clientes", "lst_cliente", {}, RelatorioPdf::Roteiro, "clientes"},
    {"Entrada de Combustíveis", "lst_entrada_combustivel",
     {{Passo::Troca, "msk_data_i", "01/05/2024"}, {Passo::Troca, "msk_data_f", "15/06/2024"}, {Passo::Primeiro, "cbo_combustivel"}}, RelatorioPdf::Roteiro, "entrada_combustiveis"},
    {"Entradas de Produtos", "lst_entrada_produto",
     {{Passo::Troca, "msk_data_i", "01/05/2024"}, {Passo::Troca, "msk_data_f", "15/06/2024"}}, RelatorioPdf::Roteiro, "entradas_produtos"},
    {"Entradas de Produtos (Conferência)", "lst_entrada_produto_conferencia",
     {{Passo::Troca, "msk_data_i", "01/05/2024"}, {Passo::Troca, "msk_data_f", "15/06/2024"}}, RelatorioPdf::Roteiro, "entradas_produtos_conferencia"},
    {"Extrato Bancário", "lst_extrato_bancario",
     {{Passo::Troca, "msk_data_i", "01/05/2024"}, {Passo::Troca, "msk_data_f", "15/06/2024"}, {Passo::Primeiro, "dtcbo_conta"}}, RelatorioPdf::Roteiro, "extrato_bancario"},
    {"Falta de Caixa / Vales de Funcionários", "lst_falta_caixa", {}, RelatorioPdf::Roteiro, "falta_caixa"},
    {"Faltas dos Funcionários", "lst_falta_funcionario",
     {{Passo::Troca, "msk_data_inicial", "01/01/2024"}, {Passo::Troca, "msk_data_final", "15/06/2024"}}, RelatorioPdf::Roteiro, "faltas_funcionarios"},
    {"Funcionário (Ficha Individual)", "emissao_funcionario_ficha", {{Passo::Primeiro, "dbcbo_funcionario"}}, RelatorioPdf::Roteiro, "funcionario_ficha"},
    {"Funcionários por Empresa", "emissao_funcionario", {}, RelatorioPdf::Roteiro, "funcionarios_empresa"},
    {"GPS", "emissao_grps", {}, RelatorioPdf::Escolha, "gps"},
    {"Impressão de Duplicatas", "lst_impressao_duplicata",
     {{Passo::Troca, "txtRazaoSocial", "TRANSPORTADORA GOIAS LTDA"},
      {Passo::Troca, "txtEndereco", "RUA 7, 120"},
      {Passo::Troca, "txtCidade", "GOIANIA"},
      {Passo::Troca, "txtUF", "GO"},
      {Passo::Troca, "txtCep", "74000000"},
      {Passo::Troca, "txtTelefone", "6232120000"},
      {Passo::Troca, "mskDataVencimento", "15/07/2024"},
      {Passo::Troca, "txtValorFatura", "1520,00"},
      {Passo::Troca, "txtNumeroFatura", "3021"},
      {Passo::Troca, "txtValorDuplicata", "1520,00"},
      {Passo::Troca, "txtNumeroDuplicata", "3021-A"}},
     RelatorioPdf::Escolha, "impressao_duplicatas"},
    {"Inventário de Produtos", "lst_inventario_produto", {}, RelatorioPdf::Roteiro, "inventario_produtos"},
    {"Medida de Tanques", "emissao_medida_tanque",
     {{Passo::Troca, "msk_data_i", "13/06/2024"}, {Passo::Troca, "msk_data_f", "14/06/2024"}}, RelatorioPdf::Roteiro, "medida_tanques"},
    {"Movimentação do Estoque", "lst_movimentacao_estoque",
     {{Passo::Troca, "msk_data_i", "01/05/2024"}, {Passo::Troca, "msk_data_f", "15/06/2024"}}, RelatorioPdf::Roteiro, "movimentacao_estoque"},
    {"Movimentação do Estoque", "lst_movimentacao_estoque",
     {{Passo::Troca, "msk_data_i", "01/05/2024"},
      {Passo::Troca, "msk_data_f", "15/06/2024"},
      {Passo::Escolhe, "cbo_produto", "GASOLINA ADITIVADA"},
      {Passo::Marca, "chkCupomFiscal"}},
     RelatorioPdf::Roteiro, "movimentacao_estoque_cupom"},
    {"Movimento de Bombas", "emissao_movimento_bomba", {}, RelatorioPdf::Roteiro, "movimento_bombas"},
    {"Movimentação Diária", "emissao_movimentacao_diaria", {{Passo::Troca, "msk_data", "28/02/2024"}}, RelatorioPdf::Escolha,
     "movimentacao_diaria"},
    {"Movimento de Diversos (Óleo/Borr.)", "emissao_movimento_lubrificante", {}, RelatorioPdf::Roteiro, "movimento_diversos"},
    {"Plano de Contas", "emissao_plano_conta", {}, RelatorioPdf::Roteiro, "plano_contas"},
    {"Quadro de Funcionários", "lst_quadro_funcionario", {}, RelatorioPdf::Roteiro, "quadro_funcionarios"},
    {"R.P.A.", "emissao_rpa",
     {{Passo::Troca, "txt_razao_social", "JOSE PEREIRA DA SILVA"},
      {Passo::Troca, "txt_proveniente", "PINTURA DAS BOMBAS"},
      {Passo::Troca, "txt_valor", "800,00"},
      {Passo::Troca, "txt_cpf", "12345678909"},
      {Passo::Troca, "txt_identidade", "1234567"},
      {Passo::Troca, "txt_orgao_emissor", "SSP-GO"},
      {Passo::Troca, "txt_cidade", "GOIANIA"},
      {Passo::Troca, "txt_nome", "JOSE PEREIRA DA SILVA"}},
     RelatorioPdf::Escolha, "rpa"},
    {"Recibo de Cesta Básica", "emissao_cesta_basica",
     {{Passo::Troca, "txt_valor", "95,00"}, {Passo::Primeiro, "dbcbo_funcionario"}}, RelatorioPdf::Roteiro, "recibo_cesta_basica"},
    {"Recibo de Vale Transporte", "emissao_vale_transporte",
     {{Passo::Troca, "txt_quantidade", "44"}, {Passo::Primeiro, "dbcbo_funcionario"}}, RelatorioPdf::Roteiro, "recibo_vale_transporte"},
    {"Recibos da Folha de Pagamento", "emissao_recibo_folha_pagamento", {}, RelatorioPdf::Escolha, "recibos_folha", "Será impresso todos os recibos"},
    {"Relação de Duplicatas Pagas", "lst_duplicata_paga",
     {{Passo::Troca, "msk_data_i", "01/05/2024"}, {Passo::Troca, "msk_data_f", "15/06/2024"}}, RelatorioPdf::Roteiro, "duplicatas_pagas"},
    {"Relação de Duplicatas à Receber", "lst_duplicata_receber", {}, RelatorioPdf::Roteiro, "duplicatas_receber"},
    {"Relação dos Cheques (Avulso)", "relatorio_cheque_folha",
     {{Passo::Troca, "msk_data_inicial", "01/01/2024"}, {Passo::Troca, "msk_data_final", "15/06/2024"}}, RelatorioPdf::Roteiro, "cheques_avulso"},
    {"Resumo da Folha de Pagamento", "emissao_resumo_folha_pagamento", {{Passo::Primeiro, "cbo_tipo_registro"}}, RelatorioPdf::Roteiro, "resumo_folha"},
    {"Resumo da Venda de Cupom Fiscal", "EmissaoResumoCupomFiscal", {}, RelatorioPdf::Roteiro, "resumo_venda_cupom"},
    {"Advertência", "emissao_advertencia", {{Passo::Primeiro, "dbcbo_funcionario"}}, RelatorioPdf::Roteiro, "advertencia"},
    {"Suspensão", "emissao_suspencao", {{Passo::Primeiro, "dbcbo_funcionario"}}, RelatorioPdf::Roteiro, "suspensao"},
    {"Tabela de Medida de Tanques", "emissao_tabela_medida_tanque", {}, RelatorioPdf::Roteiro, "tabela_medida_tanques"},
    {"Vendas de Conveniência", "lst_venda_conveniencia",
     {{Passo::Troca, "msk_data_i", "01/05/2024"}, {Passo::Troca, "msk_data_f", "15/06/2024"}}, RelatorioPdf::Roteiro, "vendas_conveniencia"},
    {"Vendas de Cupom Fiscal", "lst_venda_cupom",
     {{Passo::Troca, "msk_data_i", "01/05/2024"}, {Passo::Troca, "msk_data_f", "15/06/2024"}}, RelatorioPdf::Roteiro, "vendas_cupom"},
    {"Preços de Combustíveis", "emissao_preco_combustivel", {}, RelatorioPdf::Roteiro, "precos_combustiveis"},
    {"Cálculo de Preço Médio", "EmissaoCalculoPrecoMedio", {}, RelatorioPdf::Roteiro, "calculo_preco_medio"},
    {"Caixa Simplificado", "emissao_caixa_simplificado", {{Passo::Marca, "chkImprimeLubrificante"}}, RelatorioPdf::Roteiro,
     "caixa_simplificado"},
    {"Análise da Movimentação dos Postos", "emissao_analise_movimentacao_postos",
     {{Passo::Troca, "msk_data_i", "15/05/2024"}, {Passo::Troca, "msk_data_f", "14/06/2024"}, {Passo::Marca, "chkSomenteUmaEmpresa"}},
     RelatorioPdf::Roteiro, "analise_movimentacao_postos"},
    {"Resumo da Movimentação dos Postos", "emissao_resumo_movimentacao_postos",
     {{Passo::Troca, "msk_data_i", "15/05/2024"}, {Passo::Troca, "msk_data_f", "14/06/2024"}}, RelatorioPdf::Roteiro,
     "resumo_movimentacao_postos"},
    {"Análise Geral dos Postos", "emissao_analise_geral", {}, RelatorioPdf::Roteiro, "analise_geral_postos"},
    {"Balanço", "emissao_balanco", {{Passo::Troca, "msk_data_i", "15/05/2024"}, {Passo::Troca, "msk_data_f", "14/06/2024"}},
     RelatorioPdf::Roteiro, "balanco"},
};

class RelatoriosPdf : public ProgramaAbertoTest, public ::testing::WithParamInterface<RelatorioPdf> {};

TEST_P(RelatoriosPdf, PagesMatchTheirGoldenAndNoWordOverprintsAnother)
{
    const RelatorioPdf& r = GetParam();
    entra(QStringLiteral("DESENVOLVIMENTO"), QStringLiteral("1111"));
    ScreenDriver dw(janela.get());
    dw.menu(janela->mnu_relatorio, item(janela->mnu_relatorio_item, QString::fromUtf8(r.menu)));
    QWidget* tela = aberta(QString::fromUtf8(r.tela));
    ASSERT_TRUE(tela);
    ScreenDriver d(tela);
    for (const Passo& p : r.passos) {
        const QString campo = QString::fromLatin1(p.campo), texto = QString::fromUtf8(p.texto);
        switch (p.tipo) {
        case Passo::Troca: d.replace(campo, texto); break;
        case Passo::Escolhe: d.choose(campo, texto); break;
        case Passo::Primeiro: d.choose(campo, d.get<QComboBox>(campo)->itemText(0)); break;
        case Passo::Marca: d.click(campo); break;
        }
    }
    RespostasRelatorio respostas(ui);
    if (r.impressao != RelatorioPdf::Direta) respostas.aceitaImpressora();
    if (r.confirma) ui.expectMessage(QString::fromUtf8(r.confirma), kvt::ui::vbOK);
    if (r.impressao == RelatorioPdf::Roteiro) respostas.esperaPreview();
    const QString pdf = root.path() + QStringLiteral("/") + QString::fromLatin1(r.golden) + QStringLiteral(".pdf");
    ui.expectFile(pdf);
    d.key(Qt::Key_F6);
    ASSERT_TRUE(QFileInfo::exists(pdf)) << ui.lastMessage().toStdString();
    const QString paginas = PaginasDoPdf(pdf);
    EXPECT_TRUE(matchesGolden(QStringLiteral("paginas/") + QString::fromLatin1(r.golden) + QStringLiteral(".txt"), paginas.toUtf8()));
    if (const auto somas = kSomas.find(r.golden); somas != kSomas.end()) {
        for (const Soma& s : somas->second) {
            SCOPED_TRACE(s.sql);
            const kvt::Currency soma = gConexao->ExecutaEscalar(QString::fromLatin1(s.sql)).toCurrency();
            EXPECT_NE(soma, kvt::Currency()) << "the demo holds rows the report sums";
            const QString texto = Format(soma, QString::fromLatin1(s.formato));
            // The figure as a word of its own, or filling its cell.
            const QRegularExpression palavra(QStringLiteral("[ |]") + QRegularExpression::escape(texto) + QStringLiteral("[ |]"));
            EXPECT_TRUE(paginas.contains(palavra)) << texto.toStdString();
        }
    }
    const QStringList sobre = SobreposicoesDoPdf(pdf);
    EXPECT_TRUE(sobre.isEmpty()) << sobre.join(u'\n').toStdString();
    if (qEnvironmentVariableIsSet("KAVETRA_PDF_PAGINAS"))
        QFile::copy(pdf, qEnvironmentVariable("KAVETRA_PDF_PAGINAS") + u'/' + QFileInfo(pdf).fileName());
}

INSTANTIATE_TEST_SUITE_P(Relatorios, RelatoriosPdf, ::testing::ValuesIn(kRelatorios),
                         [](const auto& info) { return std::string(info.param.golden); });

}  // namespace
