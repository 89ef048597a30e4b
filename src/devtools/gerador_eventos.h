#pragma once
// The event mode of the code generator: the designer part of a VB.NET form source file, one of its
// group boxes chosen by the developer, the text and combo boxes placed in it ordered by tab index,
// and for each the Enter, KeyPress and Leave handlers of the program's keyboard behaviour.

#include <QString>
#include <QStringList>
#include <vector>

namespace kvt::devtools {

struct ObjetoFormulario {
    QString nome;
    QString ordem = QStringLiteral("0000");
};

class GeradorEventos {
public:
    // The form file of a name typed on the screen: "C:\Varneto.Net\KVT\<name>.Vb". Empty for a
    // name that would leave that folder (a path separator or "..").
    static QString ArquivoFormulario(const QString& nome);

    void setArquivo(const QString& caminhoWindows) { arquivo_ = caminhoWindows; }

    // Asks for each group box of the designer region; true when one was accepted.
    bool SelecionaGroupBox();
    // The txt/cbo objects added to the chosen group box; true when at least one.
    bool CarregaObjetos();
    // Their tab indexes, and the ordered list written.
    void OrdenaObjetos(QStringList& saida);
    // Each object's kind asked, and its handlers written.
    void GeraEventos(QStringList& saida);
    // The handlers of one object of a kind ("Caixa de Texto (Valor)" ...).
    void GeraEventosObjeto(QStringList& saida, int indice, const QString& tipo) const;
    // The name of the object after the one at `indice` in walk order; "btnOK" after the last.
    QString BuscaProximoObjeto(int indice) const;

    const QString& groupBox() const { return groupBox_; }
    // The object list in walk order.
    std::vector<ObjetoFormulario> objetosOrdenados() const;

private:
    // The designer region's lines; false (the message shown) when the file does not exist.
    bool regiaoDesigner(QStringList& linhas) const;

    QString arquivo_;
    QString groupBox_;
    std::vector<ObjetoFormulario> objetos_;
};

}  // namespace kvt::devtools
