// The event mode: the group box chosen among those of a form file, its text and combo boxes by tab
// index, and their handlers by the kind the developer gives each one.

#include "gerador_fixture.h"

#include "platform/codec.h"
#include "support/golden.h"

#include <QDialog>

namespace kvt::test {

namespace {

// A form whose GroupBox10 is declared first, so that its controls must not be taken for
// GroupBox1's; txtNome and txtValor share a tab index.
const char* const kFormulario = R"(Public Class frmTeste
    Inherits System.Windows.Forms.Form

#Region " Windows Form Designer generated code "
    ' Formulário de teste
    Friend WithEvents GroupBox10 As System.Windows.Forms.GroupBox
    Friend WithEvents GroupBox1 As System.Windows.Forms.GroupBox
    Friend WithEvents txtNome As System.Windows.Forms.TextBox
    Friend WithEvents cboTipo As System.Windows.Forms.ComboBox
    Friend WithEvents txtValor As System.Windows.Forms.TextBox
    Friend WithEvents txtData As System.Windows.Forms.TextBox
    Friend WithEvents lblTitulo As System.Windows.Forms.Label
    Friend WithEvents txtOutro As System.Windows.Forms.TextBox
    Private Sub InitializeComponent()
        Me.GroupBox10.Controls.Add(Me.txtOutro)
        Me.GroupBox1.Controls.Add(Me.txtNome)
        Me.GroupBox1.Controls.Add(Me.cboTipo)
        Me.GroupBox1.Controls.Add(Me.lblTitulo)
        Me.GroupBox1.Controls.Add(Me.txtValor)
        Me.GroupBox1.Controls.Add(Me.txtData)
        Me.txtOutro.TabIndex = 1
        Me.txtNome.TabIndex = 2
        Me.cboTipo.TabIndex = 0
        Me.lblTitulo.TabIndex = 1
        Me.txtValor.TabIndex = 2
        Me.txtData.TabIndex = 5
    End Sub
#End Region
    Private WithEvents GroupBox99 As System.Windows.Forms.GroupBox
End Class
)";

// Puts the form file where the screen looks for it and scripts the answers to the option chooser,
// which opens once for each field.
class GeraEventos : public GeradorTest {
protected:
    void SetUp() override
    {
        GeradorTest::SetUp();
        QString texto = QString::fromUtf8(kFormulario);
        // The literal has bare line feeds; the form file gets Windows line ends and the
        // Windows-1252 code page, in which the accented letter of its comment is a single byte.
        texto.replace(QStringLiteral("\n"), QStringLiteral("\r\n"));
        root.write(QStringLiteral("C:\\Varneto.Net\\KVT\\frmTeste.vb"), kvt::codec::toWindows1252(texto));
    }
    // The kind chosen for the next field in the option chooser.
    void tipo(const char* campo, const char* escolha)
    {
        // The function runs later, while the click on OK is being handled, so it captures the two
        // pointers by value; string literals are still alive then.
        ui.expectModal(QStringLiteral("opcaoGeral"), [campo, escolha](QDialog* o) {
            // gString carries the question to the chooser. Checking the field's name in it makes a
            // field offered out of turn fail here.
            EXPECT_TRUE(gString.startsWith(QStringLiteral("Nome do Campo:") + QLatin1String(campo) + QStringLiteral("|@|5|@|")));
            ScreenDriver(o).choose(QStringLiteral("cboOpcao"), QString::fromUtf8(escolha)).enter();
        });
    }
    ScreenDriver& paraEventos(ScreenDriver& d, const char* formulario)
    {
        // In event mode the table box takes the form's name. The click toggles the check box, so a
        // second call on the same screen would turn the mode off again.
        return d.type(QStringLiteral("txt_nome_tabela"), QString::fromUtf8(formulario)).click(QStringLiteral("chkGeraEventos"));
    }
};

TEST_F(GeraEventos, HandlersOfTheChosenGroupBox)
{
    kvt::devtools::gera_string_insert tela;
    ScreenDriver d(&tela);
    // The boxes are offered in the order of their declarations. GroupBox99, declared after the
    // designer region, has no message here because it must not be offered.
    ui.expectMessage(QStringLiteral("GroupBox10\nEste é o GroupBox desejado?"), kvt::ui::vbNo);
    ui.expectMessage(QStringLiteral("GroupBox1\nEste é o GroupBox desejado?"), kvt::ui::vbYes);
    // The fields come by tab index: cboTipo 0, then txtNome and txtValor, both 2, in file order,
    // then txtData 5. lblTitulo is neither text nor combo box, and txtOutro belongs to GroupBox10.
    tipo("cboTipo", "Caixa de Selecao");
    tipo("txtNome", "Caixa de Texto (String)");
    tipo("txtValor", "Caixa de Texto (Valor)");
    tipo("txtData", "Caixa de Texto (Data)");
    paraEventos(d, "frmTeste").click(QStringLiteral("cmd_ok"));
    // vbDefaultButton2 makes No the default, so pressing Enter does not accept a box by accident.
    EXPECT_EQ(ui.messages().at(0).style, kvt::ui::vbYesNo + kvt::ui::vbDefaultButton2 + kvt::ui::vbQuestion);
    EXPECT_EQ(ui.messages().at(0).title, u"GroupBox Encontrado!");
    EXPECT_TRUE(matchesGolden(QStringLiteral("eventos_frmteste.txt"), gerado()));
}

TEST_F(GeraEventos, NoGroupBoxAcceptedWritesNoFile)
{
    kvt::devtools::gera_string_insert tela;
    ScreenDriver d(&tela);
    ui.expectMessage(QStringLiteral("GroupBox10"), kvt::ui::vbNo);
    // The line feed is needed to tell the two apart, since "GroupBox1" is also the start of
    // "GroupBox10".
    ui.expectMessage(QStringLiteral("GroupBox1\n"), kvt::ui::vbNo);
    paraEventos(d, "frmTeste").click(QStringLiteral("cmd_ok"));
    EXPECT_FALSE(gerou());
}

TEST_F(GeraEventos, MissingAndRefusedFormNames)
{
    kvt::devtools::gera_string_insert tela;
    ScreenDriver d(&tela);
    ui.expectMessage(QStringLiteral("O programa C:\\Varneto.Net\\KVT\\frmNada.Vb, não existe!"));
    paraEventos(d, "frmNada").click(QStringLiteral("cmd_ok"));
    EXPECT_EQ(ui.messages().back().title, u"Erro de Verificação");
    // Each name contains a path separator and could lead out of the forms' folder, so it is
    // refused as invalid instead of being reported as not found. The event box stays ticked from
    // the first run, and only the name is replaced.
    for (const char* nome : {"..\\Kvt", "../frmTeste", "C:\\x\\frmTeste", "sub/frmTeste"}) {
        ui.expectMessage(QStringLiteral("O nome do formulário ") + QString::fromLatin1(nome) + QStringLiteral(" não é válido!"));
        d.replace(QStringLiteral("txt_nome_tabela"), QString::fromLatin1(nome)).click(QStringLiteral("cmd_ok"));
    }
    EXPECT_FALSE(gerou());
}

}  // namespace

}  // namespace kvt::test
