#pragma once
// A station of three shifts a day and two islands (company 1), a manager logged in on 15/06/2024,
// two employees (one of them inactive), the cash integrations of the received cheques, and the
// check reader empty and attached to COM2.

#include "cheques/lancamento_cheque.h"
#include "cheques/telas_cheques.h"
#include "devices/leitora_cheque.h"
#include "records/cConfiguracao.h"
#include "records/cFuncionario.h"
#include "records/cIntegracaoCaixa.h"
#include "records/cMovimentoCheque.h"
#include "shell/kvt_variaveis_globais.h"
#include "support/fixtures.h"
#include "support/screen_driver.h"

#include <QStringList>
#include <gtest/gtest.h>

namespace kvt::test {

// Writes a pending cheque taken at its shift: company 1's cheques of a type other than 3 with
// the entry their shift posts for them (the cheque screen's own posting), the others with none.
inline void GravaChequePendente(cMovimentoCheque& c)
{
    c.NumeroMovimentoCaixa = 0;
    if (c.Empresa == 1 && c.TipoMovimento.trimmed() != u"3") {
        kvt::cheques::ChequeCaixa caixa;
        caixa.emissao = c.DataEmissao;
        caixa.vencimento = c.DataVencimento;
        caixa.periodo = c.Periodo.trimmed().toInt();
        caixa.ilha = c.NumeroIlha;
        caixa.tipoMovimento = c.TipoMovimento.trimmed();
        caixa.valor = c.Valor;
        caixa.numeroCheque = c.NumeroCheque;
        caixa.conta = c.NumeroConta;
        caixa.emitente = c.Emitente;
        caixa.usuario = gUsuario;
        kvt::cheques::Avisos avisos;
        c.NumeroMovimentoCaixa = kvt::cheques::IncluiMovimentoCaixa(1, caixa, avisos);
        ASSERT_GT(c.NumeroMovimentoCaixa, 0);
    }
    ASSERT_TRUE(c.Incluir());
}

class ChequesTest : public KvtDbTest {
protected:
    void SetUp() override
    {
        ResetaVariaveisGlobais();
        gEmpresa = 1;
        gNomeEmpresa = QStringLiteral("POSTO CENTRAL");
        gUsuario = 3;
        gNivelAcessoUsuario = 3;
        gDataDef = QDate(2024, 6, 15);
        kvt::devices::dr10::reinicia();
        kvt::cheques::registraTelasCheques();
        cConfiguracao c;
        c.Empresa = 1;
        c.QuantidadePeriodos = 3;
        c.QuantidadeIlhas = 2;
        c.OpcoesSistema = QStringLiteral("NNNNN00NN00000000   ");
        ASSERT_TRUE(c.Incluir());
        for (auto [codigo, nome, situacao] : {std::tuple{7, "CARLOS FRENTISTA", "A"}, std::tuple{8, "PEDRO ANTIGO", "I"}}) {
            cFuncionario f;
            f.Empresa = 1;
            f.Codigo = codigo;
            f.Nome = QString::fromLatin1(nome);
            f.Situacao = QString::fromLatin1(situacao);
            f.Periodo = 1;
            ASSERT_TRUE(f.Incluir());
        }
        integracao("CHEQUE PRE-DATADO", "112010001", "111010001", 21);
        integracao("CHEQUE A VISTA", "112010002", "111010001", 22);
    }
    void TearDown() override { kvt::devices::dr10::reinicia(); }

    // The screen active again once a lookup it opened has closed, as the window system makes it.
    static void reativa(ScreenDriver& d) { ScreenDriver{d.form()}; }

    static void integracao(const char* nome, const char* debito, const char* credito, int historico)
    {
        cIntegracaoCaixa i;
        i.Empresa = 1;
        i.Nome = QString::fromLatin1(nome);
        i.NumeroContaDebito = QString::fromLatin1(debito);
        i.NumeroContaCredito = QString::fromLatin1(credito);
        i.CodigoLancamentoPadrao = historico;
        ASSERT_TRUE(i.Incluir());
    }
    // The company requires the CMC-7 line (the check reader is used).
    static void exigeCodigoBarra()
    {
        cConfiguracao c;
        ASSERT_TRUE(c.LocalizarCodigo(1));
        c.OpcoesSistema[1] = QLatin1Char('S');
        ASSERT_TRUE(c.Alterar(1));
    }

    // "date|period|type|value|due|drawer|order|line|bank agency|phone|cash entry|seller|cpf|island|custody"
    QStringList cheques()
    {
        QStringList out;
        const auto rs = db->AbreRecordset(QStringLiteral(
            "SELECT [Data de Emissao], [Numero da Conta], [Numero do Cheque], Periodo, [Tipo do Movimento], Valor,"
            " [Data do Vencimento], Emitente, [Ordem da Digitacao], [Codigo de Barra 1], [Codigo de Barra 2],"
            " [Codigo de Barra 3], [Banco Agencia], Telefone, [Numero do Movimento do Caixa], [Codigo do Vendedor],"
            " [CPF CNPJ], [Numero da Ilha], [Data da Custodia] FROM Movimento_Cheque WHERE Empresa = 1"
            " ORDER BY [Data de Emissao], [Numero da Conta], [Numero do Cheque]"));
        for (int r = 0; r < rs.count(); ++r) {
            QStringList campos;
            for (int c = 0; c < 19; ++c) {
                const auto f = rs.at(r, c);
                campos << (c == 0 || c == 6 || c == 18 ? f.toDate().toString(QStringLiteral("dd/MM"))
                           : c == 5                    ? f.toCurrency().toPlainString()
                                                       : f.toString());
            }
            out << campos.join(u'|');
        }
        return out;
    }
    // "date;number;value;document;history;complement;debit;credit;cash type;user;period;island;key;origin;
    // typed on;typed at;changed on;changed at" of company 1's cash ledger.
    QStringList caixa()
    {
        QStringList out;
        const auto rs = db->AbreRecordset(QStringLiteral(
            "SELECT Data, [Numero do Movimento], Valor, [Numero do Documento], [Codigo do Lancamento Padrao], Complemento,"
            " [Numero da Conta Debito], [Numero da Conta Credito], [Tipo do Movimento], [Codigo do Usuario], Periodo,"
            " [Numero da Ilha], [Dados Interno], Origem, [Data da Digitacao], [Hora da Digitacao], [Data da Alteracao],"
            " [Hora da Alteracao] FROM MovimentoCaixaPista WHERE Empresa = 1 ORDER BY Data, [Numero do Movimento]"));
        for (int r = 0; r < rs.count(); ++r) {
            QStringList campos;
            for (int c = 0; c < 18; ++c) {
                const auto f = rs.at(r, c);
                campos << (c == 0 || c == 14 || c == 16 ? f.toDate().toString(QStringLiteral("dd/MM"))
                           : c == 15 || c == 17         ? f.toTime().toString(QStringLiteral("HH:mm:ss"))
                           : c == 2                     ? f.toCurrency().toPlainString()
                                                        : f.toString());
            }
            out << campos.join(u';');
        }
        return out;
    }
};

}  // namespace kvt::test
