#pragma once
// A station ready to sell: company 1 with its ECF registered for this workstation, the settings
// file of a fiscal-coupon workstation, an employee linked to a user with a hashed till password,
// the forecourt release window, and the simulated fiscal printer.

#include "devices/fiscal_printer_sim.h"
#include "platform/paths.h"
#include "platform/timer.h"
#include "platform/profile.h"
#include "pos/motor_venda.h"
#include "records/cAliquota.h"
#include "records/cEcf.h"
#include "records/cEmpresa.h"
#include "records/cEstoque.h"
#include "records/cFuncionario.h"
#include "records/cIntegracaoCaixa.h"
#include "records/cLiberacaoDigitacao.h"
#include "records/cMovimentoCupomFiscal.h"
#include "records/cParametro.h"
#include "records/cProduto.h"
#include "records/cSubEstoque.h"
#include "records/cTipoSubEstoque.h"
#include "records/cUsuario.h"
#include "shell/kvt_senha.h"
#include "shell/kvt_variaveis_globais.h"
#include "shell/menu_personalizado.h"
#include "support/fixtures.h"

#include <utility>

namespace kvt::test {

class PosTest : public KvtDbTest {
protected:
    kvt::devices::FiscalPrinterSim impressora;
    bool programaEncerrado = false;

    void SetUp() override
    {
        kvt::shell::setEncerramento([this] { programaEncerrado = true; });
        // The sale engine's TEF state as a till starts, whatever the test before left in it.
        gParametroTef = 1;
        gIdentificacaoTef = 0;
        gArquivoIni = QStringLiteral("C:\\Varneto.Net\\Kvt.INI");
        gEmpresa = 1;
        gNomeEmpresa = QStringLiteral("POSTO KAVETRA CENTRO");
        gUsuario = 1;
        gNomeUsuario = QStringLiteral("DESENVOLVIMENTO");
        gNivelAcessoUsuario = 1;
        gDataDef = QDate(2024, 6, 15);
        ini("Tipo de Venda", "CUPOM FISCAL");
        ini("Nome da Empresa", gNomeEmpresa);
        ini("ECF Instalada", "SIM");
        ini("Cupom Demonstracao", "NAO");
        ini("Impressora Fiscal", "BEMATECH");
        ini("Serie ECF", "BE0001");
        ini("Marca da Automacao", ".");
        ini("Porta ECF", "COM1");
        // No totalizer reading due and no CAT52 capture at activation unless a test asks.
        ini("Informa Encerrante na Data", "31/12/2099");
        ini("Informa Encerrante na Hora", "23:00:00");
        ini("Grava CAT52", "NAO");
        kvt::paths::makeFolder(QStringLiteral("C:\\VB5\\KVT\\DATA\\"));

        cEmpresa e;
        e.Codigo = 1;
        e.Nome = gNomeEmpresa;
        e.Incluir();
        cEcf ecf;
        ecf.Empresa = 1;
        ecf.NumeroEcf = 3;
        ecf.NumeroIlha = 2;
        ecf.EnderecoIP = QStringLiteral("127.0.0.1");
        ecf.Serie = QStringLiteral("BE0001");
        ecf.Incluir();
        for (int tipo : {2, 3}) {
            cLiberacaoDigitacao l;
            l.Empresa = 1;
            l.TipoMovimento = tipo;
            l.DataInicial = QDate(2024, 6, 15);
            l.DataFinal = QDate(2024, 6, 15);
            l.PeriodoInicial = QStringLiteral("1");
            l.PeriodoFinal = QStringLiteral("2");
            l.Incluir();
        }
        for (const auto& [codigo, nome] : {std::pair{2, "PISTA"}, std::pair{3, "LOJA"}}) {
            cTipoSubEstoque t;
            t.Codigo = codigo;
            t.Nome = QString::fromLatin1(nome);
            t.Incluir();
        }
        usuario(4, "OPERACAO", 4);
        usuario(5, "DIGITACAO", 5);
        funcionario(7, "JOAO BATISTA MOREIRA", "FRENTISTA", 4, "1234");
        funcionario(8, "MARIA APARECIDA SOUZA", "TROCADOR DE OLEO", 5, "5678");
    }
    void TearDown() override { kvt::shell::reiniciaEncerramento(); }

    void ini(const QString& chave, const QString& valor)
    {
        kvt::profile::write(QStringLiteral("CUPOM FISCAL"), chave, valor, gArquivoIni);
    }
    void usuario(int codigo, const char* nome, int nivel)
    {
        cUsuario u;
        u.Codigo = codigo;
        u.Nome = QString::fromLatin1(nome);
        u.Situacao = QStringLiteral("A");
        u.Senha = kvt::test::passwordHash(QStringLiteral("0000"));
        u.NivelAcesso = nivel;
        u.Incluir();
    }
    void funcionario(int codigo, const char* nome, const char* cargo, int usuarioCodigo, const char* senha)
    {
        cFuncionario f;
        f.Empresa = 1;
        f.Codigo = codigo;
        f.Nome = QString::fromLatin1(nome);
        f.Situacao = QStringLiteral("A");
        f.Cargo = QString::fromLatin1(cargo);
        f.Periodo = 1;
        f.CodigoUsuario = usuarioCodigo;
        f.SenhaPonto = kvt::test::passwordHash(QString::fromLatin1(senha));
        f.Incluir();
    }
    void parametroInteiro(const QString& nome, int valor)
    {
        cParametro p;
        p.Empresa = 1;
        p.Nome = nome;
        p.ValorInteiro = valor;
        p.Incluir();
    }
    // The product's stock row of company 1 (its price and quantity, read by the item entry) and its
    // sub-stock row of `tipoSubEstoque` (2: the forecourt's), which the sale's postings lower.
    static void estoqueProduto(int produto, kvt::Currency preco, kvt::Currency quantidade, int tipoSubEstoque = 2)
    {
        cEstoque e;
        e.Empresa = 1;
        e.CodigoProduto = produto;
        e.PrecoVenda = preco;
        e.Quantidade = quantidade;
        ASSERT_TRUE(e.Incluir());
        cSubEstoque s;
        s.Empresa = 1;
        s.CodigoProduto = produto;
        s.CodigoTipoSubEstoque = tipoSubEstoque;
        s.Quantidade = quantidade;
        ASSERT_TRUE(s.Incluir());
    }
    static kvt::Currency quantidadeEstoque(int produto)
    {
        cEstoque e;
        return e.LocalizarCodigo(1, produto) ? e.Quantidade : kvt::Currency(-1);
    }
    static kvt::Currency quantidadeSubEstoque(int produto, int tipoSubEstoque = 2)
    {
        cSubEstoque s;
        return s.LocalizarCodigo(1, produto, tipoSubEstoque) ? s.Quantidade : kvt::Currency(-1);
    }
    // The quantity and total of the product's sale rows of company 1 (Movimento_Lubrificante).
    static std::pair<kvt::Currency, kvt::Currency> vendaProduto(int produto)
    {
        const auto rs = gConexao->AbreRecordset(
            QStringLiteral("SELECT COALESCE(SUM(Quantidade), 0), COALESCE(SUM([Valor Total]), 0) FROM Movimento_Lubrificante"
                           " WHERE Empresa = 1 AND [Codigo do Produto2] = ?"),
            {produto});
        return {rs.at(0, 0).toCurrency(), rs.at(0, 1).toCurrency()};
    }
    // Product 20, the oil the till tests sell: tax rate 3 ("II") on the printer, 25,00 each and 50
    // in stock and in the forecourt's sub-stock, its sale posted as "VENDA DE LUBRIFICANTES".
    static void oleoLubrificante()
    {
        cProduto p;
        p.Codigo = 20;
        p.Nome = QStringLiteral("OLEO LUBRIFICANTE 1L");
        p.CodigoGrupo = 1;
        p.Unidade = QStringLiteral("UN");
        p.CodigoAliquota = 3;
        p.CodigoNcm = QStringLiteral("27101932");
        p.ImprimeCupomFiscal = true;
        p.ExclusivoPosto = true;
        ASSERT_TRUE(p.Incluir());
        cAliquota a;
        a.SerieEcf = QStringLiteral("BE0001");
        a.Codigo = 3;
        a.CodigoFiscal = QStringLiteral("II");
        ASSERT_TRUE(a.Incluir());
        estoqueProduto(20, kvt::Currency(25), kvt::Currency(50));
        integracaoCaixa(QStringLiteral("VENDA DE LUBRIFICANTES"));
    }
    // The cash integration row of the posting `nome` ("VENDA DE LUBRIFICANTES", "DINHEIRO" …).
    static void integracaoCaixa(const QString& nome, int historico = 10)
    {
        cIntegracaoCaixa i;
        i.Empresa = 1;
        i.Nome = nome;
        i.NumeroContaDebito = QStringLiteral("1.1.01");
        i.NumeroContaCredito = QStringLiteral("3.1.01");
        i.CodigoLancamentoPadrao = historico;
        ASSERT_TRUE(i.Incluir());
    }
    // One coupon line of the screen's printer (ECF 3).
    static cMovimentoCupomFiscal linha(int numero, int ordem, kvt::Currency total, const QDate& data = QDate(2024, 6, 15),
                                       int ecf = 3)
    {
        cMovimentoCupomFiscal l;
        l.Empresa = 1;
        l.CodigoEcf = ecf;
        l.NumeroCupom = numero;
        l.Data = l.DataCupom = data;
        l.Ordem = ordem;
        l.Periodo = QStringLiteral("1");
        l.CodigoProduto = 10;
        l.Quantidade = 1;
        l.ValorUnitario = total;
        l.ValorTotal = total;
        l.NumeroCheque = QStringLiteral("BICO 3");
        l.Telefone = QStringLiteral("ENC 123456");
        return l;
    }
    static void grava(cMovimentoCupomFiscal l) { ASSERT_TRUE(l.Incluir()); }
};

// The station with its screens opened: the screens' timers tick only when a test steps them, and
// the Redução Z functions are open to levels 1 to 4.
class PosTelaTest : public PosTest {
protected:
    void SetUp() override
    {
        PosTest::SetUp();
        kvt::Timer::setRealTicks(false);
        parametroInteiro("ECF: Liberar Reducao Z Nivel", 4);
    }
    void TearDown() override
    {
        kvt::Timer::setRealTicks(true);
        PosTest::TearDown();
    }
};

}  // namespace kvt::test
