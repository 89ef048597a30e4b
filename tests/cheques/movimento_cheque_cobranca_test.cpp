// The register of cheques in collection: typed by hand, the agency kept without leading zeros, a
// second copy of a cheque refused by its key, the same number under another bank a cheque of its
// own, the moves kept to the company, the checks of the fields.

#include "cheques_fixture.h"

#include "cheques/movimento_cheque_cobranca.h"
#include "records/cChequeCobranca.h"
#include "support/screen_driver.h"

#include "support/duas_estacoes.h"
#include <QLineEdit>
#include <QPushButton>

namespace {

using kvt::cheques::movimento_cheque_cobranca;
using kvt::test::ChequesTest;
using kvt::test::ScreenDriver;
namespace ui = kvt::ui;

class ChequeCobranca : public ChequesTest {
protected:
    static void digita(ScreenDriver& d, const char* banco, const char* agencia, const char* cheque, const char* valor = "80,5",
                       const char* motivo = "SEM FUNDOS")
    {
        d.key(QStringLiteral("cmd_novo"), Qt::Key_F2);
        d.replace(QStringLiteral("txt_banco"), QString::fromLatin1(banco));
        d.replace(QStringLiteral("txt_agencia"), QString::fromLatin1(agencia));
        d.replace(QStringLiteral("txt_conta"), QStringLiteral("12345"));
        d.replace(QStringLiteral("txt_cheque"), QString::fromLatin1(cheque));
        d.replace(QStringLiteral("msk_valor"), QString::fromLatin1(valor));
        d.replace(QStringLiteral("txt_emitente"), QStringLiteral("JOAO DA SILVA"));
        d.replace(QStringLiteral("txt_motivo"), QString::fromLatin1(motivo));
        d.key(QStringLiteral("txt_motivo"), Qt::Key_F11);
    }
    QStringList cobranca()
    {
        QStringList out;
        const auto rs = db->AbreRecordset(QStringLiteral(
            "SELECT Empresa, [Numero do Banco], [Numero da Agencia], [Numero do Cheque], Valor FROM Cheque_Cobranca"
            " ORDER BY Empresa, [Numero do Banco]"));
        for (int r = 0; r < rs.count(); ++r)
            out << QStringList{rs.at(r, 0).toString(), rs.at(r, 1).toString(), rs.at(r, 2).toString(), rs.at(r, 3).toString(),
                               rs.at(r, 4).toCurrency().toPlainString()}
                       .join(u'|');
        return out;
    }
};

TEST_F(ChequeCobranca, ChequesAreTypedOnceEachAndTheMovesStayInTheCompany)
{
    cChequeCobranca outra;
    outra.Empresa = 2;
    outra.NumeroBanco = 1;
    outra.NumeroAgencia = QStringLiteral("1");
    outra.NumeroConta = QStringLiteral("1");
    outra.NumeroCheque = QStringLiteral("1");
    outra.Valor = *kvt::Currency::parse(QStringLiteral("10"));
    outra.Emitente = QStringLiteral("OUTRA EMPRESA");
    outra.Motivo = QStringLiteral("X");
    ASSERT_TRUE(outra.Incluir());

    movimento_cheque_cobranca tela;
    ScreenDriver d(&tela);
    kvt::test::expectAllHandlersWired(&tela);
    EXPECT_EQ(tela.windowTitle(), QStringLiteral("Movimentação de Cheques em Cobrança"));
    digita(d, "237", "0042", "000101");
    digita(d, "341", "0042", "000101");   // another bank: another cheque
    EXPECT_EQ(cobranca(), (QStringList{QStringLiteral("1|237|42|000101|80.5"), QStringLiteral("1|341|42|000101|80.5"),
                                       QStringLiteral("2|1|1|1|10")}));
    EXPECT_EQ(tela.msk_valor->text(), QStringLiteral("80,50"));

    // The same cheque again with its agency typed with a zero (the warning on leaving the number
    // searches it as typed and finds nothing): the key refuses it.
    ui.expectMessage(QStringLiteral("Não foi possível incluir cheque em cobrança."));
    digita(d, "237", "042", "000101", "99");
    EXPECT_EQ(cobranca().size(), 3);
    d.key(d.focusedName(), Qt::Key_F12);

    // The first of the company, never the other company's.
    d.key(QStringLiteral("cmd_novo"), Qt::Key_F7);
    EXPECT_EQ(tela.txt_banco->text(), QStringLiteral("237"));
    ui.expectMessage(QStringLiteral("Início de Arquivo."));
    d.key(QStringLiteral("cmd_novo"), Qt::Key_F8);
    EXPECT_EQ(tela.txt_banco->text(), QStringLiteral("237"));
}

TEST_F(ChequeCobranca, TheFieldsAreChecked)
{
    movimento_cheque_cobranca tela;
    ScreenDriver d(&tela);
    const std::tuple<const char*, const char*, const char*, const char*> casos[] = {
        {"0", "80", "SEM FUNDOS", "Informe o número do banco."},
        {"237", "0", "SEM FUNDOS", "Informe o valor do cheque."},
        {"237", "80", "", "Informe o motivo."},
    };
    for (const auto& [banco, valor, motivo, mensagem] : casos) {
        SCOPED_TRACE(mensagem);
        ui.expectMessage(QString::fromUtf8(mensagem));
        digita(d, banco, "42", "101", valor, motivo);
        d.key(d.focusedName(), Qt::Key_F12);
    }
    EXPECT_EQ(cobranca(), QStringList{});
}

// A cheque in collection another workstation changed or deleted while this screen showed it is
// never written back from the screen.
TEST_F(ChequeCobranca, AChequeChangedOrDeletedAtAnotherStationIsNeverWrittenBackFromTheScreen)
{
    auto outra = db.another();
    ASSERT_TRUE(outra);
    kvt::test::ConfereDuasEstacoes(
        {.grava =
             [] {
                 cChequeCobranca c;
                 c.Empresa = 1;
                 c.NumeroBanco = 237;
                 c.NumeroAgencia = QStringLiteral("42");
                 c.NumeroConta = QStringLiteral("12345");
                 c.NumeroCheque = QStringLiteral("000101");
                 c.Valor = kvt::Currency(80);
                 c.Emitente = QStringLiteral("JOAO DA SILVA");
                 c.Motivo = QStringLiteral("SEM FUNDOS");
                 ASSERT_TRUE(c.Incluir());
             },
         .tela = [] { return std::make_unique<movimento_cheque_cobranca>(); },
         .caixaAlterada = QStringLiteral("msk_valor"),
         .textoAlterado = QStringLiteral("90"),
         .perguntasExclusao = {{QStringLiteral("Deseja Realmente Excluir Este Registro?"), kvt::ui::vbYes}},
         .limpa = {QStringLiteral("DELETE FROM Cheque_Cobranca")},
         .alteraLa = {QStringLiteral("UPDATE Cheque_Cobranca SET Valor = 85")},
         .excluiLa = {QStringLiteral("DELETE FROM Cheque_Cobranca")},
         .linhas = [this] { return cobranca(); }},
        *outra, ui);
}

}  // namespace
