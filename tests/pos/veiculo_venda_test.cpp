// The vehicle and consumer fields of the sale screens' closing frame: the plate dialog, the
// customer's vehicle chosen when the product box is reached, the CPF/CNPJ box and its check.

#include "pos_fixture.h"

#include "pos/telas_venda.h"
#include "pos/veiculo_venda.h"
#include "records/cCliente.h"
#include "records/cVeiculoCliente.h"
#include "support/screen_driver.h"

#include <QApplication>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <gtest/gtest.h>

using namespace kvt;
using namespace kvt::pos;
using kvt::test::ScreenDriver;

namespace {

class VeiculoVendaTestBase : public kvt::test::PosTelaTest {
protected:
    void SetUp() override
    {
        PosTelaTest::SetUp();
        gString.clear();
        cCliente c;
        c.Codigo = 40;
        c.Empresa = 1;
        c.RazaoSocial = QStringLiteral("TRANSPORTES RIO VERDE LTDA");
        c.TipoCliente = 1;
        ASSERT_TRUE(c.Incluir());
    }
    std::unique_ptr<TelaVenda> abre(TipoTela tela)
    {
        std::unique_ptr<TelaVenda> t;
        if (tela == TipoTela::Manual) {
            t = std::make_unique<movimento_cupom_fiscal>();
        } else {
            ini("Tipo de Venda", "AUTOMACAO");
            t = std::make_unique<movimento_cupom_fiscal_auto>();
        }
        t->setAttribute(Qt::WA_DeleteOnClose, false);
        return t;
    }
    static void identifica(ScreenDriver& d)
    {
        d.type("txt_funcionario_ponto", "7").enter();
        d.type("txt_senha_ponto", "1234").enter();
    }
    // The closing frame in front, as the closing keys leave it.
    static void mostraFechamento(TelaVenda& t)
    {
        t.frameFechamento->setVisible(true);
        t.frameFechamento->setEnabled(true);
    }
    // The screen active again once a modal dialog has closed.
    static void volta(TelaVenda& t)
    {
        QApplication::setActiveWindow(&t);
        ScreenDriver::settle();
    }
    // The plate dialog answered by typing into its boxes; `ok` false cancels with F12.
    void respondePlaca(const QString& letras, const QString& numero, const QString& km, bool ok = true)
    {
        ui.expectModal(QStringLiteral("InformaPlacaKM"), [=](QDialog* dlg) {
            ScreenDriver p(dlg);
            if (!letras.isEmpty()) p.type("txtPlacaLetra", letras);
            // Three letters hand the keys on to the number box.
            if (letras.size() == 3) EXPECT_EQ(p.focusedName(), "txtPlacaNumero");
            if (!numero.isEmpty()) p.type("txtPlacaNumero", numero);
            if (!km.isEmpty()) p.type("txtKM", km);
            p.focus("txtPlacaLetra");
            if (!km.isEmpty() && km.toInt() >= 1000) EXPECT_TRUE(p.get<QLineEdit>("txtKM")->text().contains(u'.'));
            p.key(ok ? Qt::Key_F11 : Qt::Key_F12);
        });
    }
    static void vei(int codigo, const char* nome, const char* letras, int numero)
    {
        cVeiculoCliente v;
        v.CodigoCliente = 40;
        v.CodigoVeiculo = codigo;
        v.Nome = QString::fromLatin1(nome);
        v.Cor = QStringLiteral("BRANCO");
        v.Ano = 2019;
        v.PlacaLetra = QString::fromLatin1(letras);
        v.PlacaNumero = numero;
        ASSERT_TRUE(v.Incluir());
    }
};
class VeiculoVendaTest : public VeiculoVendaTestBase {};

// The plate and odometer typed in the dialog show in the automation screen's plate boxes, a field
// left empty keeps what the coupon had, Cancelar changes nothing, and the closing reads them all.
TEST_F(VeiculoVendaTest, PlateDialogOnTheAutomationScreen)
{
    auto t = abre(TipoTela::Automacao);
    auto& a = static_cast<TelaVendaAutomacao&>(*t);
    ScreenDriver d(t.get());
    identifica(d);
    mostraFechamento(*t);

    respondePlaca("ABC", "7", "12345");
    d.click("cmdInformaPlacaVeiculo");
    EXPECT_EQ(a.txt_placa->text(), "ABC-0007");
    EXPECT_EQ(a.txt_kilometragem->text(), "12345");
    EXPECT_TRUE(gString.isEmpty());

    respondePlaca("", "123", "");   // letters and odometer kept
    d.click("cmdInformaPlacaVeiculo");
    EXPECT_EQ(a.txt_placa->text(), "ABC-0123");
    EXPECT_EQ(a.txt_kilometragem->text(), "12345");

    respondePlaca("XYZ", "9999", "1", false);
    d.click("cmdInformaPlacaVeiculo");
    EXPECT_EQ(a.txt_placa->text(), "ABC-0123");

    // Enter walks plate → odometer → paper note → O&K.
    volta(*t);
    d.focus("txt_placa").enter();
    EXPECT_EQ(d.focusedName(), "txt_kilometragem");
    d.enter();
    EXPECT_EQ(d.focusedName(), "txt_numero_nota_abastecimento");
    d.typeHere("555").enter();
    EXPECT_EQ(d.focusedName(), "cmd_ok2");

    FechamentoCupom f;
    t->preencheFechamentoVeiculo(f);
    EXPECT_EQ(f.placa, "ABC-0123");
    EXPECT_EQ(f.kilometragem, "12345");
    EXPECT_EQ(f.numeroNotaAbastecimento, "555");
    EXPECT_EQ(f.placaLetra, "ABC");
    EXPECT_EQ(f.placaNumero, 123);
    EXPECT_EQ(f.kilometragemVeiculo, 12345);
    ui.expectMessage("", kvt::ui::vbYes);
    d.close();
}

// On the typed-items screen the plate goes into the second observation line, the number as typed.
TEST_F(VeiculoVendaTest, PlateDialogOnTheTypedItemsScreen)
{
    auto t = abre(TipoTela::Manual);
    ScreenDriver d(t.get());
    identifica(d);
    mostraFechamento(*t);
    respondePlaca("KZT", "7", "1500");
    d.click("cmdInformaPlacaVeiculo");
    EXPECT_EQ(t->txt_observacao_2->text(), "Placa: KZT-7 KM: 1500");
    FechamentoCupom f;
    t->preencheFechamentoVeiculo(f);
    EXPECT_EQ(f.observacao2, "Placa: KZT-7 KM: 1500");
    EXPECT_EQ(f.kilometragemVeiculo, 1500);
    EXPECT_TRUE(f.placa.isEmpty());
    ui.expectMessage("", kvt::ui::vbYes);
    d.close();
}

TEST_F(VeiculoVendaTest, PlateAnswerThatIsNoNumberChangesNothing)
{
    PlacaVeiculo p{QStringLiteral("ABC"), 7, 100};
    EXPECT_FALSE(AplicaRespostaPlaca(QStringLiteral("XYZ|@|12a|@||@|"), p));
    EXPECT_EQ(p.letras, "ABC");
    EXPECT_TRUE(AplicaRespostaPlaca(QStringLiteral("|@||@|1.234.567|@|"), p));
    EXPECT_EQ(p.kilometragem, 1234567);
    EXPECT_EQ(p.numero, 7);
}

// Reaching the product box from the customer offers the customer's vehicles until one is chosen.
TEST_F(VeiculoVendaTest, CustomerVehicleChosenWhenTheProductBoxIsReached)
{
    vei(1, "CAMINHAO VOLVO", "KLM", 4321);
    vei(2, "AUTOMOVEL GOL", "ABC", 12);
    auto t = abre(TipoTela::Automacao);
    ScreenDriver d(t.get());
    identifica(d);
    d.focus("txt_cliente");
    d.replace("txt_cliente", "40");
    QString lista;
    ui.expectModal(QStringLiteral("opcaoGeral"), [&](QDialog* o) {
        ScreenDriver c(o);
        lista = c.get<QLabel>("lblObservacao")->text();
        c.choose("cboOpcao", "CAMINHAO VOLVO, BRANCO, 2019, KLM-4321").enter();
    });
    d.focus("txt_produto");
    EXPECT_EQ(lista, "Selecione o Veículo Desejado");
    EXPECT_EQ(t->veiculoEscolhido(), 1);
    FechamentoCupom f;
    t->preencheFechamentoVeiculo(f);
    EXPECT_EQ(f.veiculo.codigo, 1);
    ui.expectMessage("", kvt::ui::vbYes);
    d.close();
}

// The automation screens show the CPF/CNPJ formatted when it is left and as digits when it is
// entered again; Enter walks name → discount → received.
TEST_F(VeiculoVendaTest, ConsumerBoxesOfTheAutomationScreen)
{
    auto t = abre(TipoTela::Automacao);
    ScreenDriver d(t.get());
    identifica(d);
    mostraFechamento(*t);
    d.type("txt_cpf", "529.982x24725");   // punctuation and letters filtered out
    d.enter();
    EXPECT_EQ(t->txt_cpf->text(), "529.982.247-25");
    EXPECT_EQ(d.focusedName(), "txt_nome_cliente");
    d.focus("txt_cpf");
    EXPECT_EQ(t->txt_cpf->text(), "52998224725");
    d.focus("txt_nome_cliente").enter();
    EXPECT_EQ(d.focusedName(), "txt_valor_desconto");
    d.typeHere("2.5").enter();
    EXPECT_EQ(t->txt_valor_desconto->text(), "2,50");
    EXPECT_EQ(d.focusedName(), "txt_valor_recebido");
    ui.expectMessage("", kvt::ui::vbYes);
    d.close();
}

// At the screen sizes the tills run at, the loyalty-card button covers neither the customer's
// name nor its label, and the whole name typed shows.
TEST_F(VeiculoVendaTest, TheLoyaltyButtonLeavesTheCustomersNameWhole)
{
    for (const QSize tamanho : {QSize(1280, 1024), QSize(1024, 768)}) {
        SCOPED_TRACE(tamanho.width());
        auto t = abre(TipoTela::Automacao);
        auto& a = static_cast<TelaVendaAutomacao&>(*t);
        ScreenDriver d(t.get());
        t->resize(tamanho);
        identifica(d);
        mostraFechamento(*t);
        a.cmdCartaoFidelidadeDesconto->setVisible(true);
        d.type("txt_nome_cliente", "TRANSPORTES RIO VERDE LTDA");
        QCoreApplication::processEvents();
        QWidget* quadro = t->frameFechamento;
        const auto area = [quadro](QWidget* w) { return QRect(w->mapTo(quadro, QPoint(0, 0)), w->size()); };
        QLabel* rotulo = nullptr;
        for (QLabel* l : quadro->findChildren<QLabel*>())
            if (l->text() == u"&Nome do Cliente") rotulo = l;
        ASSERT_TRUE(rotulo);
        for (QWidget* w : {static_cast<QWidget*>(rotulo), static_cast<QWidget*>(t->txt_nome_cliente)})
            EXPECT_FALSE(area(a.cmdCartaoFidelidadeDesconto).intersects(area(w))) << w->objectName().toStdString();
        EXPECT_GE(t->txt_nome_cliente->width(),
                  t->txt_nome_cliente->fontMetrics().horizontalAdvance(t->txt_nome_cliente->text()));
        ui.expectMessage("", kvt::ui::vbYes);
        d.close();
    }
}

TEST_F(VeiculoVendaTest, CpfCnpjCheck)
{
    const struct {
        const char* texto;
        bool aceito;
        const char* mensagem;
    } casos[] = {
        {"", true, nullptr},
        {"529.982.247-25", true, nullptr},
        {"11.222.333/0001-81", true, nullptr},
        {"5299822472", false, "Quantidade de dígitos inválido para CNPJ ou CPF."},
        {"529.982.247-26", false, "CPF Inválido, conforme cálculo de dígito."},
        {"11.222.333/0001-80", false, "CNPJ Inválido, conforme cálculo de dígito."},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.texto);
        if (c.mensagem && QString::fromLatin1(c.texto).size() > 11) ui.expectMessage("está com o dígito errado");
        if (c.mensagem) ui.expectMessage(QString::fromUtf8(c.mensagem));
        EXPECT_EQ(ValidaCpfCnpj(QString::fromLatin1(c.texto)), c.aceito);
        EXPECT_TRUE(ui.allExpectationsMet());
    }
}


// The function keys of the product and customer boxes: what each asks and when it refuses. The
// cancellations they reach are the program's own, on the simulated printer and the coupon's rows.
class TeclasVendaTest : public VeiculoVendaTestBase {
protected:
    void SetUp() override
    {
        VeiculoVendaTestBase::SetUp();
        oleoLubrificante();
        cParametro p;
        p.Empresa = 1;
        p.Nome = QStringLiteral("ECF: Exige NCM");
        p.ValorLogico = false;
        ASSERT_TRUE(p.Incluir());
    }
    // One oil typed on the coupon and printed; the first opens the cash.
    void vendeOleo(ScreenDriver& d, bool primeiro)
    {
        d.focus("txt_cliente").replace("txt_cliente", "0");
        d.focus("txt_produto").typeHere("20").focus("txt_quantidade").typeHere("1");
        if (primeiro) ui.expectMessage("O Caixa não encontra-se aberto!", kvt::ui::vbYes);
        ui.expectMessage("Deseja imprimir este ítem?", kvt::ui::vbYes);
        d.focus("txt_valor_total");
    }
    int linhas(const QByteArray& condicao)
    {
        return db->ExecutaEscalar(QStringLiteral("SELECT COUNT(*) FROM Movimento_Cupom_Fiscal WHERE ") + QString::fromLatin1(condicao))
            .toInt();
    }
};

TEST_F(TeclasVendaTest, F8AndF10OfTheProductBox)
{
    auto t = abre(TipoTela::Automacao);
    ScreenDriver d(t.get());
    identifica(d);
    // No item on the coupon: refused whatever the printer; F10 opens no closing without a coupon.
    ui.expectMessage("Não existe ítem a ser cancelado!");
    d.key("txt_produto", Qt::Key_F8);
    d.key("txt_produto", Qt::Key_F10);
    EXPECT_FALSE(t->frameFechamento->isEnabled());
    EXPECT_FALSE(t->fechamentoPeloOperador());

    // The last of two items; a No changes nothing.
    vendeOleo(d, true);
    vendeOleo(d, false);
    ASSERT_EQ(linhas("[Item Cancelado] = 0"), 2);
    const QString antes = kvt::devices::FiscalPrinterSim::tape();
    ui.expectMessage("Deseja cancelar o último item?", kvt::ui::vbNo);
    d.key("txt_produto", Qt::Key_F8);
    EXPECT_EQ(linhas("[Item Cancelado] = 1"), 0);
    ui.expectMessage("Deseja cancelar o último item?", kvt::ui::vbYes);
    d.key("txt_produto", Qt::Key_F8);
    EXPECT_EQ(ui.messages().back().title, "Cancela Item");
    EXPECT_EQ(linhas("[Item Cancelado] = 1 AND Ordem = 2"), 1);
    EXPECT_EQ(linhas("[Item Cancelado] = 0"), 1);
    EXPECT_TRUE(kvt::devices::FiscalPrinterSim::tape().mid(antes.size()).contains("cancelamento item 002"))
        << kvt::devices::FiscalPrinterSim::tape().mid(antes.size()).toStdString();
    EXPECT_EQ(impressora.couponSubtotal(), Currency(25));

    // F10 opens the closing while the coupon is open; entering the product box again forgets
    // that the operator opened it.
    d.key("txt_produto", Qt::Key_F10);
    EXPECT_TRUE(t->frameFechamento->isEnabled());
    EXPECT_TRUE(t->fechamentoPeloOperador());
    d.click("cmd_cancelar2").focus("txt_cliente").focus("txt_produto");
    EXPECT_FALSE(t->fechamentoPeloOperador());
    ui.expectMessage("", kvt::ui::vbYes);
    d.close();
}

// F12 cancels the last coupon: a Bematech printer whose flags do not allow it refuses before the
// question; with another brand the product box asks and stops (only Daruma goes on there); the
// customer box goes on, the coupon's rows are cancelled and the operator identifies again.
TEST_F(TeclasVendaTest, F12OfTheProductAndCustomerBoxes)
{
    auto t = abre(TipoTela::Automacao);
    ScreenDriver d(t.get());
    identifica(d);
    ASSERT_TRUE(t->motor().ecf.online);
    ASSERT_EQ(t->motor().ecf.marca, MarcaEcf::Bematech);
    ui.expectMessage("Cancelamento do último cupom não permitido(5).\nTempo excedido!");
    d.key("txt_produto", Qt::Key_F12);
    ui.expectMessage("Cancelamento do último cupom não permitido(3).\nTempo excedido!");
    d.key("txt_cliente", Qt::Key_F12);
    EXPECT_EQ(linhas("[Cupom Cancelado] = 1"), 0);

    t->motor().ecf.marca = MarcaEcf::Schalter;
    ui.expectMessage("Deseja cancelar o último cupom fiscal?", kvt::ui::vbYes);
    d.key("txt_produto", Qt::Key_F12);
    EXPECT_EQ(linhas("[Cupom Cancelado] = 1"), 0);
    ui.expectMessage("Deseja cancelar o último cupom fiscal?", kvt::ui::vbNo);
    d.key("txt_cliente", Qt::Key_F12);
    EXPECT_EQ(linhas("[Cupom Cancelado] = 1"), 0);
    // The customer box goes on with any brand, and without asking the printer when it is not
    // answering.
    t->motor().ecf.marca = MarcaEcf::Bematech;
    vendeOleo(d, true);
    const int numero = t->motor().cupom.numero;
    t->motor().ecf.online = false;
    const QString antes = kvt::devices::FiscalPrinterSim::tape();
    ui.expectMessage("Deseja cancelar o último cupom fiscal?", kvt::ui::vbYes);
    d.key("txt_cliente", Qt::Key_F12);
    EXPECT_EQ(linhas(QStringLiteral("[Cupom Cancelado] = 1 AND [Numero do Cupom] = %1").arg(numero).toLatin1()), 1);
    EXPECT_EQ(kvt::devices::FiscalPrinterSim::tape(), antes);
    EXPECT_TRUE(t->frm_ponto->isEnabled());
    EXPECT_FALSE(t->frmDados->isEnabled());
    ui.expectMessage("", kvt::ui::vbYes);
    d.close();
}

TEST_F(TeclasVendaTest, F12OfTheTypedItemsScreensCustomerBox)
{
    auto t = abre(TipoTela::Manual);
    ScreenDriver d(t.get());
    identifica(d);
    t->motor().ecf.online = true;
    ui.expectMessage("Cancelamento do último cupom não permitido.\nTempo excedido!");
    d.key("txt_cliente", Qt::Key_F12);
    vendeOleo(d, true);
    EXPECT_EQ(linhas("[Cupom Cancelado] = 1"), 0);
    // A printer that is not answering leaves the cancellation to the records.
    t->motor().ecf.online = false;
    ui.expectMessage("Deseja cancelar o último cupom fiscal?", kvt::ui::vbYes);
    d.key("txt_cliente", Qt::Key_F12);
    EXPECT_EQ(linhas("[Cupom Cancelado] = 1"), 1);
    ui.expectMessage("", kvt::ui::vbYes);
    d.close();
}

}  // namespace
